// The 1 MB real-mode address space: conventional memory, text and graphics video memory.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t AddressSpaceBytes = 1024 * 1024;

uint32_t LinearAddress(uint16_t segment, uint16_t offset);
uint8_t Peek(uint16_t segment, uint16_t offset);
void Poke(uint16_t segment, uint16_t offset, uint8_t value);
// count bytes from offset on, as that many Pokes would store them (offsets wrap in the segment).
void PokeBytes(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint32_t count);
uint16_t PeekWord(uint16_t segment, uint16_t offset);
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value);

// The four EGA planes behind segment A000h (64 KB each); reads and writes of that segment go
// through the latches, map mask and graphics controller registers.
constexpr uint32_t EgaPlaneBytes = 64 * 1024;
uint8_t EgaPlaneByte(int plane, uint16_t offset);
// Direct plane access for the BIOS (mode set, write pixel): no latches, no registers.
void SetEgaPlaneByte(int plane, uint16_t offset, uint8_t value);
void ClearEgaPlanes();

// Power-on state: all memory zero, the four EGA planes and their latches zero.
void ResetMemory();

}  // namespace pc
