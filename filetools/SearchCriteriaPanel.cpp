/*
 * Lets the user enter the criteria of a file search and announces changes to them. Edits in the
 * folder field or the mask box, and a folder picked through browseFolder, lead to criteriaChanged;
 * the signal carries no values, so the receiver reads them back through the getters. The result
 * count travels the other way, through setCounterText.
 */
#include "filetools/SearchCriteriaPanel.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace duv {

SearchCriteriaPanel::SearchCriteriaPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchCriteriaPanel"));

    AdvDirectoryEdit1_tabs = new QLineEdit(this);
    AdvDirectoryEdit1_tabs->setObjectName(QStringLiteral("AdvDirectoryEdit1_tabs"));
    AdvDirectoryEdit1_tabs->setToolTip(QStringLiteral("Open Directory"));
    QAction* browse = AdvDirectoryEdit1_tabs->addAction(
        style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("AdvDirectoryEdit1_tabs_browse"));
    browse->setToolTip(QStringLiteral("Open Directory"));
    auto* folderLabel = new QLabel(QStringLiteral("In Directory:"), this);
    folderLabel->setBuddy(AdvDirectoryEdit1_tabs);

    Edit5 = new QComboBox(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setEditable(true);
    // A mask typed and confirmed with Return joins the list at its sorted place, which fits the
    // alphabetical order of the entries added below.
    Edit5->setInsertPolicy(QComboBox::InsertAlphabetically);
    // One fewer than the 16 masks below, so a popup that honours this limit scrolls.
    Edit5->setMaxVisibleItems(15);
    Edit5->setToolTip(QStringLiteral("Choose an Extension"));
    Edit5->addItems({QStringLiteral("*.avi"), QStringLiteral("*.bmp"), QStringLiteral("*.csv"),
                     QStringLiteral("*.dat"), QStringLiteral("*.exe"), QStringLiteral("*.htm"),
                     QStringLiteral("*.html"), QStringLiteral("*.jpg"), QStringLiteral("*.mp3"),
                     QStringLiteral("*.mp4"), QStringLiteral("*.mwp"), QStringLiteral("*.pdf"),
                     QStringLiteral("*.png"), QStringLiteral("*.rar"), QStringLiteral("*.txt"),
                     QStringLiteral("*.zip")});
    // Adding items to an empty box selects the first, which would leave "*.avi" as the mask; -1
    // starts with no mask chosen.
    Edit5->setCurrentIndex(-1);
    auto* maskLabel = new QLabel(QStringLiteral("File Mask:"), this);
    maskLabel->setBuddy(Edit5);

    CheckBox2 = new QCheckBox(QStringLiteral("Include Subfolders"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));

    lblNumberFound = new QLabel(QStringLiteral("Files Found....."), this);
    lblNumberFound->setObjectName(QStringLiteral("lblNumberFound"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(AdvDirectoryEdit1_tabs);
    layout->addWidget(maskLabel);
    layout->addWidget(Edit5);
    layout->addWidget(CheckBox2);
    layout->addWidget(lblNumberFound);
    layout->addStretch();

    // Connected after the fields are filled, so building the panel emits no criteriaChanged.
    connect(browse, &QAction::triggered, this, &SearchCriteriaPanel::browseFolder);
    connect(AdvDirectoryEdit1_tabs, &QLineEdit::textChanged, this,
            &SearchCriteriaPanel::criteriaChanged);
    connect(Edit5, &QComboBox::currentTextChanged, this, &SearchCriteriaPanel::criteriaChanged);
    // The switch takes effect with the next folder or mask change, not at once.
}

QString SearchCriteriaPanel::folder() const
{
    return AdvDirectoryEdit1_tabs->text();
}

// Returns the text in the box, so a mask typed but not in the list counts too.
QString SearchCriteriaPanel::mask() const
{
    return Edit5->currentText();
}

bool SearchCriteriaPanel::includeSubfolders() const
{
    return CheckBox2->isChecked();
}

void SearchCriteriaPanel::setCounterText(const QString& text)
{
    lblNumberFound->setText(text);
}

// The chooser starts at the folder now in the field. Setting the text emits criteriaChanged
// through textChanged, so a chosen folder acts like a typed one; choosing the same folder again
// changes no text and emits nothing.
void SearchCriteriaPanel::browseFolder()
{
    const QString chosen =
        dialogs().folderName(QStringLiteral("Select Directory"), AdvDirectoryEdit1_tabs->text());
    if (!chosen.isEmpty())
        AdvDirectoryEdit1_tabs->setText(chosen);
}

} // namespace duv
