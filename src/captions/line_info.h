#pragma once

#include <QExplicitlySharedDataPointer>
#include <QMap>
#include <QSharedData>
#include <QString>

#include <optional>

// Attributes of a caption, carried on its first word.
struct LineInfo {
    std::optional<QString> color;  // RRGGBB
    std::optional<QString> assStyle;
    std::optional<QMap<QString, QString>> assFields;
    std::optional<QString> assTags;
    std::optional<QString> speaker;

    // No field set. An empty `assFields` map counts as unset: the .ass writer
    // falls back to the same values with or without it.
    bool isEmpty() const;

    friend bool operator==(const LineInfo&, const LineInfo&) = default;
};

// An optional LineInfo that copies share. Almost every word has none, and the
// editor copies the whole document on every edit, so a word holds no more
// than a pointer, null when absent. What it points to never changes: setting
// a value replaces the pointer, so a change never reaches other copies.
class SharedLineInfo {
public:
    SharedLineInfo() = default;
    SharedLineInfo(std::nullopt_t) {}
    SharedLineInfo(LineInfo info) : d_(new Data(std::move(info))) {}
    SharedLineInfo(std::optional<LineInfo> info) : d_(info ? new Data(std::move(*info)) : nullptr) {}

    explicit operator bool() const { return bool(d_); }
    bool has_value() const { return bool(d_); }
    const LineInfo& operator*() const { return d_->info; }
    const LineInfo* operator->() const { return &d_->info; }
    LineInfo value_or(LineInfo fallback) const { return d_ ? d_->info : std::move(fallback); }
    void reset() { d_.reset(); }

    friend bool operator==(const SharedLineInfo& a, const SharedLineInfo& b)
    {
        return a.d_ == b.d_ || (a && b && *a == *b);
    }
    friend bool operator==(const SharedLineInfo& a, const LineInfo& b) { return a && *a == b; }
    friend bool operator==(const SharedLineInfo& a, const std::optional<LineInfo>& b) { return b ? a == *b : !a; }
    friend bool operator==(const SharedLineInfo& a, std::nullopt_t) { return !a; }

private:
    struct Data : QSharedData {
        explicit Data(LineInfo value) : info(std::move(value)) {}
        const LineInfo info;
    };

    QExplicitlySharedDataPointer<const Data> d_;
};
