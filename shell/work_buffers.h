// The eleven work buffers the whole program shares, allocated at start-up
// and freed at shut-down, and the shared id-list area of the first one.
#pragma once

#include <cstdint>

#include "engine/heap_buffer.h"
#include "world/army_grid.h"
#include "world/map_grid.h"

extern HeapBuffer WorkBuffer;             //    65,536: scratch, id lists, distance fields
extern HeapBuffer ScreenWorkBuffer;       //   614,400: two 640×480 frames
extern HeapBuffer KeepPictureBuffer;      // 1,021,412: the whole KEEPGRP.DAT
extern HeapBuffer PictureCacheBuffer;     // 1,280,000: RGRP.DAT picture cache arena
extern HeapBuffer FaceCacheBuffer;        //   378,560: 10 small and 5 large face slots
extern HeapBuffer MapImageBuffer;         //   491,520: strategic-map picture data
extern HeapBuffer MessageSectionBuffer;   //    65,540: the current message section
extern HeapBuffer CommonMessageBuffer;    //    40,000: the common message section
extern HeapBuffer EventScriptBuffer;      //    40,960: the event-script block
extern HeapBuffer EventWorkBuffer;        //    32,768: event work area
extern HeapBuffer MessageBackdropBuffer;  //   122,112: the screen under the message window

struct WorkBufferEntry {
    HeapBuffer* buffer;
    uint32_t bytes;
    const char* name;
};
inline constexpr int kWorkBufferCount = 11;
// The buffers in allocation (and freeing) order with their sizes.
extern const WorkBufferEntry WorkBufferTable[kWorkBufferCount];

// Allocates the buffers in table order; every failed allocation is reported
// at once (ReportOutOfMemory) before the next buffer is tried.
void AllocWorkBuffers();
// Frees them all; the world's distance fields go back to their own block.
void FreeWorkBuffers();

// WorkBuffer holds the distance fields (the distance field at 0, the
// reachability field at 0x4000, the reach test's field at 0xE000) and, between
// them, the id lists. A list a window reads while it is open has a region of
// its own, so that no flood and no other list overwrites it.
inline constexpr uint32_t kFloodFieldsEnd = WORLD_SCRATCH_REACH + MAP_CELLS;
inline constexpr uint32_t kWorkListBytes = 512;  // 255 ids and the end marker
// The holding list of the castle screens (200 ids and the marker).
inline constexpr uint32_t kHoldingListOffset = kFloodFieldsEnd;
// The clan or province list beside it; the clan menu's labels read it too.
inline constexpr uint32_t kSideListOffset = kHoldingListOffset + kWorkListBytes;
// The targets of a standing order, which its kind menu comes back to while
// floods and the clan menu's list change.
inline constexpr uint32_t kOrderTargetListOffset = kSideListOffset + kWorkListBytes;
// Byte offset of the shared id area in WorkBuffer, and its room in ids.
inline constexpr uint32_t kScratchIdOffset = 30000;
inline constexpr uint32_t kScratchIdCapacity = (WORLD_SCRATCH_IS_REACHABLE - kScratchIdOffset) / 2;
static_assert(kOrderTargetListOffset + kWorkListBytes <= kScratchIdOffset);

// The 16-bit id list at a byte offset of WorkBuffer; null without the buffer.
uint16_t* WorkListArea(uint32_t offset);
// The shared id-list area: byte 30,000 of WorkBuffer as 16-bit ids.
uint16_t* ScratchIdBuffer();
