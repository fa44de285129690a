#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdio>

namespace duv {

namespace {

QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

Dialogs* g_installed = nullptr;

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

QString title()
{
    return QApplication::applicationDisplayName();
}

} // namespace

Dialogs& Dialogs::instance()
{
    return g_installed ? *g_installed : qtDialogs();
}

Dialogs* Dialogs::install(Dialogs* dialogs)
{
    Dialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

Dialogs& dialogs()
{
    return Dialogs::instance();
}

void QtDialogs::showMessage(const QString& text)
{
    QMessageBox::information(parentWindow(), title(), text);
}

void QtDialogs::showError(const QString& text)
{
    QMessageBox::critical(parentWindow(), title(), text);
}

bool QtDialogs::askYesNo(const QString& text)
{
    return QMessageBox::question(parentWindow(), title(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputText(const QString& caption, const QString& prompt,
                                            const QString& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFileName(const QString& caption, const QString& folder,
                                const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), caption, folder, filter);
}

QStringList QtDialogs::openFileNames(const QString& caption, const QString& folder,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileNames(parentWindow(), caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString& caption, const QString& folder,
                                const QString& filter, const QString& defaultSuffix)
{
    QFileDialog box(parentWindow(), caption, folder, filter);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setDefaultSuffix(defaultSuffix);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().constFirst();
}

QString QtDialogs::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, folder);
}

void ConsoleDialogs::showMessage(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void ConsoleDialogs::showError(const QString& text)
{
    std::fprintf(stderr, "Error: %s\n", qPrintable(text));
}

bool ConsoleDialogs::askYesNo(const QString& text)
{
    std::fprintf(stderr, "%s (answered No)\n", qPrintable(text));
    return false;
}

std::optional<QString> ConsoleDialogs::inputText(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

} // namespace duv
