#pragma once

// The heap the process holds while a piece of code runs, as the address sanitizer counts it (the
// bytes asked for), for the tests' bounds on memory. Without the sanitizer nothing is counted, and
// available() says so.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own interface; its header is not installed with every compiler.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *,
                                                                 std::size_t),
                                              void (*freeHook)(const volatile void *));
std::size_t __sanitizer_get_allocated_size(const volatile void *pointer);
}
#endif

namespace vp::test {

class HeapPeak
{
  public:
    static bool available()
    {
#if defined(__SANITIZE_ADDRESS__)
        return true;
#else
        return false;
#endif
    }

    // Counts from now on: what is held now is the base.
    HeapPeak()
    {
        install();
        m_base = held().load();
        peak().store(m_base);
    }

    // The most bytes held above the base since the start, by any thread.
    std::size_t peakAbove() const
    {
        return std::size_t(std::max<std::int64_t>(0, peak() - m_base));
    }
    // The bytes held now above the base.
    std::size_t heldAbove() const
    {
        return std::size_t(std::max<std::int64_t>(0, held() - m_base));
    }

  private:
    static std::atomic<std::int64_t> &held()
    {
        static std::atomic<std::int64_t> bytes{0};
        return bytes;
    }
    static std::atomic<std::int64_t> &peak()
    {
        static std::atomic<std::int64_t> bytes{0};
        return bytes;
    }

    static void install()
    {
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = [] {
            __sanitizer_install_malloc_and_free_hooks(
                [](const volatile void *, std::size_t size) {
                    const std::int64_t now = held() += std::int64_t(size);
                    std::int64_t seen = peak().load();
                    while (now > seen && !peak().compare_exchange_weak(seen, now)) {
                    }
                },
                [](const volatile void *pointer) {
                    if (pointer)
                        held() -= std::int64_t(
                            __sanitizer_get_allocated_size(const_cast<const void *>(pointer)));
                });
            return true;
        }();
        (void)installed;
#endif
    }

    std::int64_t m_base = 0;
};

} // namespace vp::test
