/*
 * Saves a variable's state before overwriting it and puts that state back when the object goes out
 * of scope.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for the length of one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // An unset variable is removed again, since an empty value would still count as set.
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    bool had_;
    QByteArray previous_;
};
