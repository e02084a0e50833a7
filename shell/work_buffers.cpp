/*
 * Owns the shared buffers and the table that pairs each one with its size; allocating and freeing
 * both walk that table. The list areas are plain pointers into WorkBuffer, so they are usable only
 * between AllocWorkBuffers and FreeWorkBuffers.
 */
#include "shell/work_buffers.h"

#include "shell/message_boxes.h"
#include "world/army_grid.h"

HeapBuffer WorkBuffer;
HeapBuffer ScreenWorkBuffer;
HeapBuffer KeepPictureBuffer;
HeapBuffer PictureCacheBuffer;
HeapBuffer FaceCacheBuffer;
HeapBuffer MapImageBuffer;
HeapBuffer MessageSectionBuffer;
HeapBuffer CommonMessageBuffer;
HeapBuffer EventScriptBuffer;
HeapBuffer EventWorkBuffer;
HeapBuffer MessageBackdropBuffer;

const WorkBufferEntry WorkBufferTable[kWorkBufferCount] = {
    {&WorkBuffer, 65536, "WorkBuffer"},
    {&ScreenWorkBuffer, 614400, "ScreenWorkBuffer"},
    {&KeepPictureBuffer, 1021412, "KeepPictureBuffer"},
    {&PictureCacheBuffer, 1280000, "PictureCacheBuffer"},
    {&FaceCacheBuffer, 378560, "FaceCacheBuffer"},
    {&MapImageBuffer, 491520, "MapImageBuffer"},
    {&MessageSectionBuffer, 65540, "MessageSectionBuffer"},
    {&CommonMessageBuffer, 40000, "CommonMessageBuffer"},
    {&EventScriptBuffer, 40960, "EventScriptBuffer"},
    {&EventWorkBuffer, 32768, "EventWorkBuffer"},
    {&MessageBackdropBuffer, 122112, "MessageBackdropBuffer"},
};

void AllocWorkBuffers() {
    for (const WorkBufferEntry& entry : WorkBufferTable)
        if (entry.buffer->Alloc(entry.bytes) == 0) ReportOutOfMemory();
}

void FreeWorkBuffers() {
    SetWorldScratch(nullptr, 0);  // the distance fields stop borrowing WorkBuffer
    for (const WorkBufferEntry& entry : WorkBufferTable) entry.buffer->Free();
}

uint16_t* WorkListArea(uint32_t offset) {
    // The whole 512-byte list must fit, not just its start: with 65,536 bytes the last offset
    // accepted is 65,024. The offset counts bytes, while the returned pointer steps by 16-bit ids.
    if (WorkBuffer.Data() == nullptr || WorkBuffer.Size() < offset + kWorkListBytes) return nullptr;
    return reinterpret_cast<uint16_t*>(WorkBuffer.Data() + offset);
}

uint16_t* ScratchIdBuffer() { return reinterpret_cast<uint16_t*>(WorkBuffer.At(kScratchIdOffset)); }
