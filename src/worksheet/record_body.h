// One record's body as the record walkers read it: every field read through it stays inside.
#pragma once

#include <cstdint>

struct RecordBody {
  const uint8_t* Data = nullptr;
  int Length = 0;
  bool Has(int offset, int count) const { return offset >= 0 && offset + count <= Length; }
  uint16_t WordAt(int offset) const {
    return static_cast<uint16_t>(Data[offset] | (Data[offset + 1] << 8));
  }
};
