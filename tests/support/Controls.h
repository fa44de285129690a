#pragma once
// Finds a window's controls by their object names, as the tests drive them.
#include <QObject>
#include <QString>

namespace duv::test {

// A control under parent by its object name; a missing one is named in the log, so a test that
// then fails on the null says which control it wanted.
template <typename T> T* child(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

template <typename T> T* child(const QObject* parent, const char* name)
{
    return child<T>(parent, QString::fromLatin1(name));
}

} // namespace duv::test
