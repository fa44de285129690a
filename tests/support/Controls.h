#pragma once
// Finds a window's controls by their object names, as the tests drive them.
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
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

// Types into a one-line field or a memo: record forms have both.
inline void setFieldText(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        memo->setPlainText(text);
}

} // namespace duv::test
