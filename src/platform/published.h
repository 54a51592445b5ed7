#pragma once

#include <utility>

// Sets a field that screens observe and emits the field's change signal, but
// only when the value really changes: screens redraw on every signal.
template <typename Owner, typename T>
void assignPublished(Owner& owner, T& field, T value, void (Owner::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(owner.*changed)();
}
