// One wl_shm buffer of XRGB8888 pixels, the core's own pixel format: made once in shared memory
// and drawn into again only after the compositor has released it, so the compositor never reads
// a picture half drawn. Free of any toolkit, so the Wayland floor of the benchmarks uses it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace kugidama {

class WaylandShmBuffer {
  public:
    // A black buffer of `width` x `height` pixels, or nullptr when the shared memory or the
    // buffer could not be made (the reason in errno's text on stderr is the caller's to give).
    static std::unique_ptr<WaylandShmBuffer> Create(wl_shm* shm, int width, int height);
    ~WaylandShmBuffer();

    WaylandShmBuffer(const WaylandShmBuffer&) = delete;
    WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;

    wl_buffer* Buffer() const { return buffer_; }
    std::uint32_t* Pixels() const { return pixels_; }
    std::uint32_t* Row(int y) const { return pixels_ + std::size_t(y) * std::size_t(width_); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Between the commit that hands the buffer to the compositor and the compositor's release:
    // not to be drawn into then.
    bool Busy() const { return busy_; }
    // The caller is about to commit the buffer.
    void MarkBusy() { busy_ = true; }

  private:
    WaylandShmBuffer() = default;
    static void Released(void* data, wl_buffer* buffer);

    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool busy_ = false;
};

}  // namespace kugidama
