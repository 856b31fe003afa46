#pragma once

#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <optional>
#include <utility>

namespace tobrin {

// An optional value kept in a shared box that is never changed in place: one pointer wide when empty, and copied
// by counting a reference, never by allocating. For the options of a binding that most bindings leave unset, of
// which tens of thousands are held at once and which the key path copies at every press. Reads as
// std::optional does; a new value is given by assignment.
template <typename T> class SharedOptional {
public:
    SharedOptional() noexcept = default;
    SharedOptional(std::nullopt_t) noexcept { }
    SharedOptional(T value)
        : m_box(new Box(std::move(value)))
    {
    }
    SharedOptional(const std::optional<T> &value)
    {
        if (value)
            m_box = new Box(*value);
    }

    SharedOptional &operator=(std::nullopt_t) noexcept
    {
        m_box.reset();
        return *this;
    }
    void reset() noexcept { m_box.reset(); }

    bool has_value() const noexcept { return m_box; }
    explicit operator bool() const noexcept { return has_value(); }
    const T &operator*() const noexcept { return m_box->value; }
    const T *operator->() const noexcept { return &m_box->value; }
    template <typename U> T value_or(U &&fallback) const
    {
        return m_box ? m_box->value : static_cast<T>(std::forward<U>(fallback));
    }
    std::optional<T> toOptional() const { return m_box ? std::optional<T>(m_box->value) : std::nullopt; }

    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (a.m_box == b.m_box)
            return true;
        return a && b && *a == *b;
    }
    friend bool operator==(const SharedOptional &a, std::nullopt_t) noexcept { return !a; }
    friend bool operator==(const SharedOptional &a, const T &b) { return a && *a == b; }
    // Chosen over std::optional's own comparison with any value, which would take an empty one as unequal to
    // this one even when this is empty too.
    friend bool operator==(const SharedOptional &a, const std::optional<T> &b) { return a ? b && *a == *b : !b; }

private:
    struct Box : QSharedData {
        explicit Box(T v)
            : value(std::move(v))
        {
        }
        const T value;
    };
    QExplicitlySharedDataPointer<Box> m_box;
};

} // namespace tobrin
