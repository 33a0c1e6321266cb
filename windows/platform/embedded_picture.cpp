#include "windows/platform/embedded_picture.h"

#include <wincodec.h>

#include <cstring>
#include <string>

#include "art/embedded_pictures.h"  // checks that every theme's pictures are embedded
#include "core/records/program_error.h"
#include "windows/platform/pixel_bitmap.h"

namespace kugidama::win {

namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class ComReference {
  public:
    ComReference() = default;
    ~ComReference() {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    // A copy would hold the same pointer and release it a second time.
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    // For an empty reference only: the callee writes over the pointer, and an interface already
    // held would lose its Release.
    Interface** Receive() { return &pointer_; }

  private:
    Interface* pointer_ = nullptr;
};

[[noreturn]] void Fail(std::string_view picture, HRESULT result) {
    throw ProgramError("プログラムの画像 " + std::string(picture) + " を読み込めません (HRESULT " +
                       std::to_string(static_cast<long>(result)) + ")");
}

void Check(std::string_view picture, HRESULT result) {
    if (FAILED(result)) {
        Fail(picture, result);
    }
}

// The resource compiler keeps names in capitals, and the names are ASCII.
std::wstring ResourceName(std::string_view picture) {
    std::wstring name;
    for (const char c : picture) {
        name += static_cast<wchar_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return name;
}

}  // namespace

PixelBuffer EmbeddedPixels(HINSTANCE instance, std::string_view picture) {
    const HRSRC resource = FindResourceW(instance, ResourceName(picture).c_str(), RT_RCDATA);
    const HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        Fail(picture, HRESULT_FROM_WIN32(GetLastError()));
    }
    const DWORD size = SizeofResource(instance, resource);

    ComReference<IWICImagingFactory> factory;
    Check(picture,
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Receive())));
    ComReference<IWICStream> stream;
    Check(picture, factory->CreateStream(stream.Receive()));
    // The stream only reads the resource, which stays mapped for the life of the program.
    Check(picture, stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), size));
    ComReference<IWICBitmapDecoder> decoder;
    Check(picture, factory->CreateDecoderFromStream(
                       stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad, decoder.Receive()));
    ComReference<IWICBitmapFrameDecode> frame;
    Check(picture, decoder->GetFrame(0, frame.Receive()));
    // Blue, green, red and a fourth byte in memory: the core's pixel as a little-endian word.
    ComReference<IWICFormatConverter> converter;
    Check(picture, factory->CreateFormatConverter(converter.Receive()));
    Check(picture,
          converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom));
    UINT width = 0;
    UINT height = 0;
    Check(picture, converter->GetSize(&width, &height));
    // The program's pictures are small; anything else is no picture of ours.
    constexpr UINT kLargestSide = 4096;
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        Fail(picture, E_INVALIDARG);
    }

    PixelBuffer pixels(static_cast<int>(width), static_cast<int>(height));
    const UINT stride = width * 4;
    Check(picture, converter->CopyPixels(nullptr, stride, stride * height,
                                         reinterpret_cast<BYTE*>(pixels.data())));
    // The format leaves the fourth byte undefined; the core's pixels are opaque.
    for (int y = 0; y < pixels.height(); ++y) {
        Pixel* row = pixels.Row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            row[x] |= kBlackPixel;
        }
    }
    return pixels;
}

EmbeddedPicture::EmbeddedPicture(HINSTANCE instance, std::string_view picture) {
    const PixelBuffer pixels = EmbeddedPixels(instance, picture);
    const BITMAPINFO info = TopDownBitmapInfo(pixels.width(), pixels.height());
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
        Fail(picture, HRESULT_FROM_WIN32(GetLastError()));
    }
    std::memcpy(bits, pixels.data(), pixels.bytesPerLine() * std::size_t(pixels.height()));
    width_ = pixels.width();
    height_ = pixels.height();
}

EmbeddedPicture::~EmbeddedPicture() {
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
}

void EmbeddedPicture::Draw(HDC dc, const RECT& target) const {
    const HDC source = CreateCompatibleDC(dc);
    if (source == nullptr) {
        return;
    }
    const HGDIOBJ previous = SelectObject(source, bitmap_);
    const int targetWidth = target.right - target.left;
    const int targetHeight = target.bottom - target.top;
    if (targetWidth == width_ && targetHeight == height_) {
        BitBlt(dc, target.left, target.top, width_, height_, source, 0, 0, SRCCOPY);
    } else {
        // A whole multiple repeats each pixel, as sharp as the picture itself; any other size
        // averages the pixels instead of dropping rows, so a scaled emblem stays smooth.
        const bool wholeMultiple = width_ > 0 && height_ > 0 && targetWidth % width_ == 0 &&
                                   targetHeight % height_ == 0 &&
                                   targetWidth / width_ == targetHeight / height_;
        const int previousMode = SetStretchBltMode(dc, wholeMultiple ? COLORONCOLOR : HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, target.left, target.top, targetWidth, targetHeight, source, 0, 0, width_,
                   height_, SRCCOPY);
        SetStretchBltMode(dc, previousMode);
    }
    SelectObject(source, previous);
    DeleteDC(source);
}

}  // namespace kugidama::win
