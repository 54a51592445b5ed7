#pragma once

#include "captions/caption_style.h"

#include <QObject>

class UserDefaults;

// The caption style in force for the whole program: the editor's overlay, its
// line layout and the captioned-video export read it, the look panel writes
// it. Every assignment is saved at once; there is no other save point.
// Main thread only; other threads work on a copy of the style.
class StyleStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(CaptionStyle style READ style WRITE setStyle NOTIFY styleChanged)

public:
    // A store over the given defaults, starting from the style saved there.
    explicit StyleStore(UserDefaults& defaults, QObject* parent = nullptr);

    // The one store of the program, over the standard defaults, made on first use.
    static StyleStore& shared();

    const CaptionStyle& style() const { return style_; }
    // Saves even an unchanged style; the signal only follows a real change.
    void setStyle(const CaptionStyle& style);

    // The style saved under "captionStyle"; the default style when there is
    // none or it cannot be read (an older, newer or damaged one).
    static CaptionStyle load(const UserDefaults& defaults);
    // Saves the style under "captionStyle", or removes the key when the style
    // cannot be written (a NaN or infinite number).
    static void save(const CaptionStyle& style, UserDefaults& defaults);

signals:
    void styleChanged();

private:
    UserDefaults& defaults_;
    CaptionStyle style_;
};
