/*
 * Builds a whole PDF file as a string in memory, leaving the writing to the caller. The shape
 * helpers return stroke operators ending in a newline, so their results can be joined directly and
 * passed as the page content. Coordinates are in PDF units with the origin at the bottom left.
 */
#pragma once

// The library pictures our generators draw: one-page PDFs of stroked lines and rectangles,
// no fonts, no images.

#include <cstdio>
#include <string>
#include <vector>

namespace PdfSketch {

inline std::string pdf(const std::string& content, int width, int height) {
  // Order matters: an object's number is its index plus one, and references such as "4 0 R" are
  // written out by hand.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " + std::to_string(height) +
          "] /Contents 4 0 R /Resources << >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t k = 0; k < objects.size(); ++k) {
    // Taken before the object is appended, so the first offset is 9, the length of the header
    // line.
    offsets.push_back(out.size());
    out += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (auto offset : offsets) {
    // A cross-reference entry is exactly 20 bytes, including the space before the newline, plus
    // the terminating null.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

inline std::string rect(int x, int y, int w, int h) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h) + " re S\n";
}

inline std::string segment(int x0, int y0, int x1, int y1) {
  return std::to_string(x0) + " " + std::to_string(y0) + " m " + std::to_string(x1) + " " + std::to_string(y1) + " l S\n";
}

}  // namespace PdfSketch
