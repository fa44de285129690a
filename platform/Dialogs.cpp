/*
 * Puts messages, questions, and file, print and choice dialogs behind one replaceable object.
 * Callers reach it through dialogs(), which gives the installed implementation or, without one, a
 * shared QtDialogs. The Dialogs defaults here decline or fall back to simpler calls, so an
 * implementation need not supply every dialog. QtDialogs opens real windows, mostly modal ones
 * that hold the caller until answered. ConsoleDialogs writes to stderr and answers as if the user
 * had refused.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

namespace duv {

namespace {

// Built on first use and then shared, so nothing is constructed while another implementation is
// installed from the start.
QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

// Not owned: whoever installs an object must keep it alive until it is replaced. Null selects the
// Qt dialogs. Access is not locked.
Dialogs* g_installed = nullptr;

// Null when none of the program's windows is active; the dialog then opens without a parent.
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

QString title()
{
    return QApplication::applicationDisplayName();
}

QMessageBox::Icon messageBoxIcon(Dialogs::BoxIcon icon)
{
    switch (icon) {
    case Dialogs::BoxIcon::Warning:
        return QMessageBox::Warning;
    case Dialogs::BoxIcon::Error:
        return QMessageBox::Critical;
    case Dialogs::BoxIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

Dialogs& Dialogs::instance()
{
    return g_installed ? *g_installed : qtDialogs();
}

// Hands back the former object, or null if there was none, so that a caller can install its own
// for a while and then restore the state by passing the result in again.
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

// Returns at once, unlike the other message boxes here, so the user can go on working while the
// box is open.
void QtDialogs::notify(const QString& caption, const QString& text)
{
    auto* box =
        new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok, parentWindow());
    box->setModal(false);
    // The box outlives this call, so it must be on the heap and free itself when closed; without
    // an active window it has no parent to do so.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

bool QtDialogs::askYesNo(const QString& text)
{
    return QMessageBox::question(parentWindow(), title(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Fallback for implementations without titled boxes. The caption is dropped, and a warning is
// shown as an ordinary message, since only Error has a call of its own.
void Dialogs::showTitledMessage(const QString&, const QString& text, BoxIcon icon)
{
    if (icon == BoxIcon::Error)
        showError(text);
    else
        showMessage(text);
}

// Caption, icon and preset answer are lost here; the plain question decides.
bool Dialogs::askTitledYesNo(const QString&, const QString& text, BoxIcon, DefaultAnswer)
{
    return askYesNo(text);
}

void QtDialogs::showTitledMessage(const QString& caption, const QString& text, BoxIcon icon)
{
    QMessageBox box(messageBoxIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.exec();
}

bool QtDialogs::askTitledYesNo(const QString& caption, const QString& text, BoxIcon icon,
                               DefaultAnswer preset)
{
    QMessageBox box(messageBoxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    // The preset decides which button Enter presses, so a risky question can default to No.
    box.setDefaultButton(preset == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    // Anything but Yes counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

// An empty string means the user confirmed an empty field, while nullopt means the dialog was
// cancelled; callers must keep the two apart.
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
    // Built as an object because the static save function takes no default suffix. With the suffix
    // "csv", a typed "report" comes back as "report.csv".
    QFileDialog box(parentWindow(), caption, folder, filter);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setDefaultSuffix(defaultSuffix);
    // Cancelling gives an empty string, as in the open dialogs.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    return box.selectedFiles().constFirst();
}

QString QtDialogs::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parentWindow(), caption, folder);
}

// Reads to the caller as a cancelled dialog. The other defaults that return false or nullopt
// follow the same convention, so callers need no separate case for a dialog that an implementation
// lacks.
bool Dialogs::printDialog(QPrinter&)
{
    return false;
}

std::optional<QString> Dialogs::inputPassword(const QString&, const QString&)
{
    return std::nullopt;
}

// Keeps the contract of inputText, with the typed characters masked.
std::optional<QString> QtDialogs::inputPassword(const QString& caption, const QString& prompt)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Password, {}, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

bool Dialogs::gridPrintSettings(GridPrintSettings&)
{
    return false;
}

bool Dialogs::printPreview(QPrinter&, const std::function<void(QPrinter*)>&)
{
    return false;
}

std::optional<QFont> Dialogs::chooseFont(const QFont&)
{
    return std::nullopt;
}

std::optional<QColor> Dialogs::chooseColor(const QColor&)
{
    return std::nullopt;
}

std::optional<int> Dialogs::chooseItem(const QString&, const QString&, const QStringList&)
{
    return std::nullopt;
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& current)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parentWindow());
    // On cancel getFont still returns a usable font, the initial one, so only the flag tells the
    // two outcomes apart.
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& current)
{
    const QColor colour = QColorDialog::getColor(current, parentWindow());
    // An invalid colour is how QColorDialog reports a cancel.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

// Returns the index of the chosen text, not the text. The index is that of the first match, so
// with the items A, B, A choosing the last gives 0; captions should be distinct.
std::optional<int> QtDialogs::chooseItem(const QString& caption, const QString& prompt,
                                         const QStringList& items)
{
    bool ok = false;
    // Starts at the first item and does not allow typing, so an accepted text comes from the list.
    const QString chosen =
        QInputDialog::getItem(parentWindow(), caption, prompt, items, 0, false, &ok);
    if (!ok || items.isEmpty())
        return std::nullopt;
    return int(items.indexOf(chosen));
}

// Appends the buttons at the end of the layout, so call it after the other content is in place.
// The box owns them; the returned pointer lets a caller adjust them.
QDialogButtonBox* AddOkCancelButtons(QDialog& box, QLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}

bool QtDialogs::printDialog(QPrinter& printer)
{
    QPrintDialog box(&printer, parentWindow());
    return box.exec() == QDialog::Accepted;
}

// Edits the settings through widgets and copies the values back only after OK, so a cancel leaves
// the caller's settings as they were. The box owns the widgets and is destroyed on return, so they
// must be read before that.
bool QtDialogs::gridPrintSettings(GridPrintSettings& settings)
{
    QDialog box(parentWindow());
    box.setObjectName(QStringLiteral("GridPrintSettings"));
    box.setWindowTitle(QStringLiteral("Print Settings"));
    auto* layout = new QVBoxLayout(&box);

    auto* titles = new QFormLayout;
    auto* title = new QLineEdit(settings.title, &box);
    titles->addRow(QStringLiteral("&Title:"), title);
    layout->addLayout(titles);

    auto* columnsBox = new QGroupBox(QStringLiteral("Columns"), &box);
    auto* columnsLayout = new QVBoxLayout(columnsBox);
    auto* columns = new QListWidget(columnsBox);
    columns->setAccessibleName(QStringLiteral("Columns"));
    // List rows follow the order of columnTitles, which lets the index alone link them when the
    // result is read. A blank title gets a number counted from one: index 2 becomes "Column 3".
    for (int c = 0; c < settings.columnTitles.size(); ++c) {
        const QString caption = settings.columnTitles.at(c).trimmed();
        auto* item = new QListWidgetItem(
            caption.isEmpty() ? QStringLiteral("Column %1").arg(c + 1) : caption, columns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A column without an entry in printedColumns counts as printed, so an empty list ticks
        // them all.
        item->setCheckState(settings.printedColumns.value(c, true) ? Qt::Checked : Qt::Unchecked);
    }
    columnsLayout->addWidget(columns);
    layout->addWidget(columnsBox);

    auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), &box);
    auto* orientationLayout = new QHBoxLayout(orientationBox);
    // Radio buttons with the same parent exclude each other, so it is enough to read landscape
    // afterwards.
    auto* portrait = new QRadioButton(QStringLiteral("&Portrait"), orientationBox);
    auto* landscape = new QRadioButton(QStringLiteral("&Landscape"), orientationBox);
    (settings.landscape ? landscape : portrait)->setChecked(true);
    orientationLayout->addWidget(portrait);
    orientationLayout->addWidget(landscape);
    orientationLayout->addStretch();
    layout->addWidget(orientationBox);

    auto* marginsBox = new QGroupBox(QStringLiteral("Margins (mm)"), &box);
    auto* marginsLayout = new QGridLayout(marginsBox);
    // Places a caption at the given column and its field one to the right, which is why the
    // callers pass 0 and 2. The field limits a value to 0 to 100 and rounds it to one decimal:
    // 12.34 becomes 12.3, and OK writes that back.
    const auto margin = [&](const QString& caption, double value, int row, int column) {
        auto* spin = new QDoubleSpinBox(marginsBox);
        spin->setRange(0, 100);
        spin->setDecimals(1);
        spin->setValue(value);
        auto* label = new QLabel(caption, marginsBox);
        label->setBuddy(spin);
        marginsLayout->addWidget(label, row, column);
        marginsLayout->addWidget(spin, row, column + 1);
        return spin;
    };
    QDoubleSpinBox* left = margin(QStringLiteral("L&eft:"), settings.marginsMm.left(), 0, 0);
    QDoubleSpinBox* top = margin(QStringLiteral("T&op:"), settings.marginsMm.top(), 0, 2);
    QDoubleSpinBox* right = margin(QStringLiteral("&Right:"), settings.marginsMm.right(), 1, 0);
    QDoubleSpinBox* bottom = margin(QStringLiteral("&Bottom:"), settings.marginsMm.bottom(), 1, 2);
    layout->addWidget(marginsBox);

    AddOkCancelButtons(box, *layout);

    if (box.exec() != QDialog::Accepted)
        return false;
    settings.title = title->text();
    // Rebuilt from nothing, so the list ends up with one entry per column even if it was shorter
    // before.
    settings.printedColumns.clear();
    for (int c = 0; c < columns->count(); ++c)
        settings.printedColumns << (columns->item(c)->checkState() == Qt::Checked);
    settings.landscape = landscape->isChecked();
    settings.marginsMm = QMarginsF(left->value(), top->value(), right->value(), bottom->value());
    return true;
}

// Returns true when the user chose to print and accepted the printer dialog. Nothing is printed
// here; the caller does that with the same printer object, which carries the choices.
bool QtDialogs::printPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render)
{
    QDialog box(parentWindow());
    box.setObjectName(QStringLiteral("Preview"));
    box.setWindowTitle(QStringLiteral("Preview"));
    box.resize(820, 900);
    auto* layout = new QVBoxLayout(&box);
    auto* preview = new QPrintPreviewWidget(&printer, &box);
    preview->setAccessibleName(QStringLiteral("Preview"));
    // The preview asks for its pages through this signal, possibly more than once, so render must
    // be repeatable. Holding it by reference works because exec returns before the argument goes
    // away.
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &box,
                     [&render](QPrinter* target) { render(target); });
    layout->addWidget(preview, 1);

    auto* row = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("Previous"), &box);
    auto* next = new QPushButton(QStringLiteral("Next"), &box);
    auto* pageLabel = new QLabel(&box);
    auto* print = new QPushButton(QStringLiteral("Print"), &box);
    auto* close = new QPushButton(QStringLiteral("Close"), &box);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(pageLabel);
    row->addStretch();
    row->addWidget(print);
    row->addWidget(close);
    layout->addLayout(row);

    // Brings the label and both buttons in line with the preview. Pages count from 1, so on page 1
    // of 3 Previous is off and Next is on, and on page 3 the reverse.
    const auto showPage = [preview, pageLabel, previous, next] {
        const int page = preview->currentPage();
        const int pages = preview->pageCount();
        pageLabel->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
        previous->setEnabled(page > 1);
        next->setEnabled(page < pages);
    };
    // Covers the first display too: the page count is known only once the preview has been
    // generated.
    QObject::connect(preview, &QPrintPreviewWidget::previewChanged, &box, showPage);
    QObject::connect(previous, &QPushButton::clicked, &box, [preview, showPage] {
        // Previous is disabled on page 1, so this does not go below the first page; Next is held
        // at the last page in the same way.
        preview->setCurrentPage(preview->currentPage() - 1);
        showPage();
    });
    QObject::connect(next, &QPushButton::clicked, &box, [preview, showPage] {
        preview->setCurrentPage(preview->currentPage() + 1);
        showPage();
    });
    // The printer is chosen when the user decides to print; the pages are then drawn again.
    QObject::connect(print, &QPushButton::clicked, &box, [&box, &printer] {
        QPrintDialog chooser(&printer, &box);
        // Cancelling the printer choice leaves the preview open, so the user can look again or
        // close it.
        if (chooser.exec() == QDialog::Accepted)
            box.accept();
    });
    QObject::connect(close, &QPushButton::clicked, &box, &QDialog::reject);
    return box.exec() == QDialog::Accepted;
}

void ConsoleDialogs::showMessage(const QString& text)
{
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it stands.
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void ConsoleDialogs::showError(const QString& text)
{
    std::fprintf(stderr, "Error: %s\n", qPrintable(text));
}

void ConsoleDialogs::notify(const QString& caption, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

// Nobody is asked. The answer is printed with the question, so the output shows why the caller did
// not go ahead.
bool ConsoleDialogs::askYesNo(const QString& text)
{
    std::fprintf(stderr, "%s (answered No)\n", qPrintable(text));
    return false;
}

// The same result as a cancelled input box; the suggested value is not taken as an answer.
std::optional<QString> ConsoleDialogs::inputText(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

} // namespace duv
