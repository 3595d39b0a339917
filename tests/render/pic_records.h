// PIC records read back from written bytes, so render tests can check lines and texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/pic_reader.h"

// A line as the file holds it: a move record followed by a draw record.
struct PicLine {
  PicPoint From, To;
};

// A text record with the point of the move record before it.
struct PlacedText {
  PicPoint At;
  uint8_t Direction = 0;
  std::string Text;
};

// Every record after the header, up to and including the end record, as the product's
// reader reads them.
inline std::vector<PicRecord> RecordsOf(const std::vector<uint8_t>& pic) {
  return ReadPicRecords(pic).Records;
}

// Indices of the colour records 6, 5, 4, 3, 2, 1 that open the series loop (the first such
// run of colour records); empty when the file has none.
inline std::vector<std::size_t> SeriesLoopColours(const std::vector<PicRecord>& all) {
  std::vector<std::size_t> colours;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].Colour >= 0) colours.push_back(i);
  }
  for (std::size_t c = 0; c + 6 <= colours.size(); ++c) {
    bool run = true;
    for (int j = 0; j < 6; ++j) run = run && all[colours[c + j]].Colour == 6 - j;
    if (run) return std::vector<std::size_t>(colours.begin() + c, colours.begin() + c + 6);
  }
  return {};
}

// The records that the series loop writes for series k (1..6); series A runs to the end
// record (a pie's slices write colour records of their own).
inline std::vector<PicRecord> SeriesRecords(const std::vector<PicRecord>& all, int k) {
  std::vector<std::size_t> loop = SeriesLoopColours(all);
  std::vector<PicRecord> out;
  if (loop.empty()) return out;
  std::size_t from = loop[6 - k] + 1;
  std::size_t to = (k > 1) ? loop[7 - k] : all.size();
  for (std::size_t i = from; i < to && all[i].Opcode != 0x60; ++i) out.push_back(all[i]);
  return out;
}

// The records before the series loop: header records, titles, legends, frame and axes.
inline std::vector<PicRecord> BeforeSeries(const std::vector<PicRecord>& all) {
  std::vector<std::size_t> loop = SeriesLoopColours(all);
  if (loop.empty()) return all;
  return std::vector<PicRecord>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(loop[0]));
}

inline std::vector<PicLine> LinesOf(const std::vector<PicRecord>& records) {
  std::vector<PicLine> out;
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].Opcode == 0xA0 && records[i + 1].Opcode == 0xA2) {
      out.push_back({records[i].Points[0], records[i + 1].Points[0]});
    }
  }
  return out;
}

inline std::vector<PlacedText> TextsOf(const std::vector<PicRecord>& records) {
  std::vector<PlacedText> out;
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].Opcode == 0xA8 && records[i - 1].Opcode == 0xA0) {
      out.push_back({records[i - 1].Points[0], records[i].Direction, records[i].Text});
    }
  }
  return out;
}

inline std::vector<PicRecord> PolygonsOf(const std::vector<PicRecord>& records) {
  std::vector<PicRecord> out;
  for (const PicRecord& r : records) {
    if (r.Opcode == 0xD0) out.push_back(r);
  }
  return out;
}

// A text without the blanks that number formats put around it.
inline std::string Trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}
