#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The transparent colour of every keyed picture: pure green in RGB565.
constexpr uint16_t kColorKey = 0x07E0;

constexpr uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A 16-bit RGB565 picture in memory: the back buffer and every character's image.
//
// The pixels may be shared with other surfaces that hold the same picture (the
// picture cache hands one decoded file to every surface that loads it); the
// first write through any mutating accessor gives this surface its own copy.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint16_t pixel(int x, int y) const { return pixels_->data[static_cast<std::size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, uint16_t colour) { writable()[static_cast<std::size_t>(y) * width_ + x] = colour; }
    uint16_t* row(int y) { return writable() + static_cast<std::size_t>(y) * width_; }
    const uint16_t* row(int y) const { return pixels_->data.data() + static_cast<std::size_t>(y) * width_; }

    void fill(uint16_t colour);

    // Copies srcRect of src to (dx, dy), skipping kColorKey pixels when keyed.
    // There is no clipping: a rectangle that is empty, inverted or does not fit
    // inside both surfaces draws nothing and the call returns false.
    bool bltFast(int dx, int dy, const Surface& src, const Rect& srcRect, bool keyed);

    // Makes this surface show other's pixels without copying them; both must
    // have the same size. Returns false (and changes nothing) otherwise.
    bool sharePixels(const Surface& other);
    bool sharesPixelsWith(const Surface& other) const { return pixels_ == other.pixels_; }

    // Memory surfaces are never lost by the system; tests mark them lost to
    // exercise the repair path.
    bool isLost() const { return lost_; }
    void markLost() { lost_ = true; }
    void restore() { lost_ = false; }

private:
    // Where a row's pixels differ from the key: the keyed blit copies these
    // runs whole instead of testing each pixel.
    struct Span {
        int32_t begin;
        int32_t end;
    };
    // Fresh pixels come zeroed from calloc, which for a large picture maps
    // the system's zero pages: a surface that a loaded picture replaces, as
    // every prototype's does, never touches its own memory.
    template <class T>
    struct ZeroedAllocator {
        using value_type = T;
        ZeroedAllocator() = default;
        template <class U>
        ZeroedAllocator(const ZeroedAllocator<U>&) {}
        T* allocate(std::size_t n) {
            if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void deallocate(T* p, std::size_t) { std::free(p); }
        // Value-initialisation writes nothing: the memory is zero already. Only
        // a vector made at its full size relies on it (Surface never grows one).
        template <class U>
        void construct(U*) noexcept {}
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
    };
    using PixelData = std::vector<uint16_t, ZeroedAllocator<uint16_t>>;

    struct Pixels {
        PixelData data;
        // Built on the first keyed blit after a change; rowSpans has height + 1
        // entries into spans.
        bool spansValid = false;
        std::vector<Span> spans;
        std::vector<uint32_t> rowSpans;
    };

    uint16_t* writable();
    const Pixels& withSpans() const;

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Pixels> pixels_ = std::make_shared<Pixels>();
    bool lost_ = false;
};
