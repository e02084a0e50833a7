// The picture archive readers. The first input byte picks the file: even,
// the rest of the input is KEEPGRP.DAT (with a small generated RGRP.DAT);
// odd, it is RGRP.DAT (with a small generated KEEPGRP.DAT). Every id is then
// drawn into a headless surface and read past the cache.
#include <vector>

#include "engine/application.h"
#include "engine/surface.h"
#include "engine/text_view.h"
#include "fuzz/fuzz_support.h"
#include "shell/picture_store.h"
#include "shell/work_buffers.h"
#include "tools/datakit/pictures.h"

namespace {

std::vector<uint8_t> keep;
std::vector<uint8_t> rgrp;
TextView view;

std::vector<uint8_t> SmallArchive(int count, uint32_t side) {
    std::vector<datakit::Picture> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(datakit::SolidPicture(side, side, uint8_t(i + 1)));
    return datakit::BuildPictureArchive(pictures);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::EnterScratchFolder();
    platform::RegisterWindowClass("FuzzPictures", fuzz::PlainWindowProc);
    platform::WindowHandle window = platform::CreateTopWindow("FuzzPictures", "fuzz", 0, 0, 640, 480);
    static int instance = 0;
    fuzz::Check(window != nullptr && theApplication.Init(&instance, window, 640, 480, nullptr, nullptr) == 1,
                "no window");
    view.AttachToWindow(window, nullptr);
    fuzz::Check(KeepPictureBuffer.Alloc(kKeepPictureFileBytes) == 1 && PictureCacheBuffer.Alloc(65536) == 1,
                "no buffers");
    keep = SmallArchive(202, 3);
    rgrp = SmallArchive(641, 5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> input(data + 1, data + size);
    const bool cached = data[0] & 1;
    fuzz::Check(fuzz::WriteFile(kKeepPictureFileName, cached ? keep : input), "cannot write KEEPGRP.DAT");
    fuzz::Check(fuzz::WriteFile(kCachedPictureFileName, cached ? input : rgrp), "cannot write RGRP.DAT");
    thePictureStore.Load(PictureCacheBuffer.Data(), PictureCacheBuffer.Size());
    static uint8_t frame[614400];
    for (int id = -1; id <= kPictureCount; ++id) {
        thePictureStore.Draw(id, id % 600, id % 400, 4, view);
        thePictureStore.DrawSized(id, 0, 0, 7, 9, 0, view);
        thePictureStore.ReadPictureInto(id, frame, sizeof frame);
        if (const uint8_t* pixels = thePictureStore.GetResidentPixels(id)) {
            size_t n = size_t(thePictureStore.GetResidentWidth(id)) * size_t(thePictureStore.GetResidentHeight(id));
            volatile uint8_t sum = 0;
            for (size_t i = 0; i < n; ++i) sum = uint8_t(sum + pixels[i]);
        }
    }
    thePictureStore.Free();
    return 0;
}
