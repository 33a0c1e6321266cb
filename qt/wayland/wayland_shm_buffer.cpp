#include "qt/wayland/wayland_shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <fcntl.h>

#include <cerrno>

namespace kugidama {

void WaylandShmBuffer::Released(void* data, wl_buffer*) {
    static_cast<WaylandShmBuffer*>(data)->busy_ = false;
}

std::unique_ptr<WaylandShmBuffer> WaylandShmBuffer::Create(wl_shm* shm, int width, int height) {
    static const wl_buffer_listener listener = {.release = &WaylandShmBuffer::Released};
    if (shm == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t bytes = stride * std::size_t(height);
    // A file of its own in memory, never on a disk; new pages read as zero, which is black in
    // XRGB8888, so a black buffer costs no writing and no memory until drawn into.
    const int fd = memfd_create("kugidama-shm", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return nullptr;
    }
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return nullptr;
    }
    // The compositor may not shrink what it maps under us.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(
        pool, 0, width, height, static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    std::unique_ptr<WaylandShmBuffer> made(new WaylandShmBuffer());
    made->buffer_ = buffer;
    made->pixels_ = static_cast<std::uint32_t*>(memory);
    made->bytes_ = bytes;
    made->width_ = width;
    made->height_ = height;
    wl_buffer_add_listener(buffer, &listener, made.get());
    return made;
}

WaylandShmBuffer::~WaylandShmBuffer() {
    if (buffer_ != nullptr) {
        wl_buffer_destroy(buffer_);
    }
    if (pixels_ != nullptr) {
        munmap(pixels_, bytes_);
    }
}

}  // namespace kugidama
