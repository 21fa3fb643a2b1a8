#pragma once

#include <QTableWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZVCore/Midi/ZVMidiEngine.h"

namespace Zorvane {

// The preferences' MIDI panes list one row per endpoint the engine knows and rebuild every row
// when its state changes, so a port that went away leaves no row behind.

/// The id of the endpoint a row shows, none for a row past the list.
inline std::optional<std::int32_t> endpointId(const std::vector<zv::ZVMidiEngine::Endpoint>& endpoints, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= endpoints.size()) return std::nullopt;
  return endpoints[static_cast<std::size_t>(row)].id;
}

/// The table emptied and given `rows` rows of `height`, each cell the view `cell(column, row)`
/// makes.
template <class Cell>
void refillRows(QTableWidget& table, int rows, int height, Cell&& cell) {
  table.clearContents();
  table.setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    table.setRowHeight(row, height);
    for (int column = 0; column < table.columnCount(); ++column) table.setCellWidget(row, column, cell(column, row));
  }
}

}  // namespace Zorvane
