// How closely the paced sender keeps its pace on real threads: sends one 4104-byte sysex at
// the default pace and reports the time the bytes take on the wire against the time they
// must take, and the intervals between chunks against the nominal period.
//
//   midi-sender-benchmark [runs]

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "ToolMain.h"
#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where the tools are compiled together.
namespace MidiSenderBenchmark {

using namespace zv;
using namespace std::chrono_literals;

double milliseconds(Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool runOnce() {
  constexpr std::size_t dumpSize = 4104;
  ThreadExecutor timer("ZVMidiDestination.timer");
  ZVMidiDestination sender(timer);
  const double bytesPerSecond = sender.bytesPerSecond();
  const Duration period = sender.period();

  std::mutex mutex;
  std::condition_variable done;
  std::vector<TimePoint> times;
  std::vector<std::size_t> sizes;
  std::size_t received = 0;
  auto subscription = sender.output().subscribe([&](const Bytes& chunk) {
    const TimePoint now = SteadyClock::shared().now();
    {
      std::lock_guard lock(mutex);
      times.push_back(now);
      sizes.push_back(chunk.size());
      received += chunk.size();
    }
    done.notify_all();
  });

  Bytes dump{0xF0};
  for (std::size_t k = 0; k + 2 < dumpSize; ++k) dump.push_back(static_cast<std::uint8_t>(k & 0x7F));
  dump.push_back(0xF7);
  const TimePoint sentAt = SteadyClock::shared().now();
  sender.send(MidiMessage::sysex(dump));

  std::unique_lock lock(mutex);
  if (!done.wait_for(lock, 10s, [&] { return received >= dumpSize; })) {
    std::printf("only %zu of %zu bytes left within 10 s\n", received, dumpSize);
    return false;
  }

  // The bytes are on the wire from the first chunk until the last one has been transmitted.
  const double limit = static_cast<double>(dumpSize) / bytesPerSecond;
  const double wire = std::chrono::duration<double>(times.back() - times.front()).count() +
                      static_cast<double>(sizes.back()) / bytesPerSecond;
  std::vector<Duration> intervals;
  for (std::size_t k = 1; k < times.size(); ++k) intervals.push_back(times[k] - times[k - 1]);
  std::vector<Duration> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  const Duration median = sorted[sorted.size() / 2];
  const Duration worst = *std::max_element(intervals.begin(), intervals.end(), [&](Duration a, Duration b) {
    return (a > period ? a - period : period - a) < (b > period ? b - period : period - b);
  });

  std::printf("%zu bytes in %zu chunks of at most %u bytes at %.0f bytes/s; first chunk %.3f ms after sending\n",
              dumpSize, times.size(), static_cast<unsigned>(sender.chunkSize()), bytesPerSecond,
              milliseconds(times.front() - sentAt));
  std::printf("wire time %.4f s, limit %.4f s (%+.2f %%)\n", wire, limit, (wire - limit) / limit * 100);
  std::printf("chunk interval: median %.3f ms, worst %.3f ms, nominal %.3f ms (median off by %.3f ms)\n",
              milliseconds(median), milliseconds(worst), milliseconds(period), milliseconds(median - period));
  return true;
}

}  // namespace MidiSenderBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace MidiSenderBenchmark;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  for (int run = 0; run < runs; ++run) {
    if (runs > 1) std::printf("run %d\n", run + 1);
    if (!runOnce()) return 1;
  }
  return 0;
}
