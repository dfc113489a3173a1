#pragma once

#include <windows.h>

#include <utility>

namespace gw {

// Owns one Win32 handle and closes it exactly once. Move-only.
// Traits give the handle type, its "no handle" value and how to close it.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Type handle) noexcept : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    [[nodiscard]] Type get() const noexcept { return handle_; }
    [[nodiscard]] explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

    Type release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
    void reset(Type handle = Traits::Invalid()) noexcept {
        Type old = std::exchange(handle_, handle);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // For out-parameters of the API: frees what is held and hands out the slot.
    Type* put() noexcept {
        reset();
        return &handle_;
    }

private:
    Type handle_ = Traits::Invalid();
};

template <typename T, auto CloseFunction>
struct NullHandleTraits {
    using Type = T;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type handle) noexcept { CloseFunction(handle); }
};

template <auto CloseFunction>
struct InvalidValueHandleTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type handle) noexcept { CloseFunction(handle); }
};

// The handles of the system's services; those of windows, menus and GDI objects are
// the window library's.
using UniqueRegKey = UniqueHandle<NullHandleTraits<HKEY, &RegCloseKey>>;
using UniqueFind = UniqueHandle<InvalidValueHandleTraits<&FindClose>>;
using UniqueFile = UniqueHandle<InvalidValueHandleTraits<&CloseHandle>>;
// A process (or thread) handle: none is null, not INVALID_HANDLE_VALUE.
using UniqueProcess = UniqueHandle<NullHandleTraits<HANDLE, &CloseHandle>>;

}  // namespace gw
