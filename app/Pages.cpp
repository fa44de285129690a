// The built pages of the main window, put in place of their empty stand-ins, and the data
// they share with the start-up and close steps.
#include "app/TForm1.h"
#include "services/PageIndex.h"
#include "collections/BookPage.h"
#include "filetools/FtpPage.h"
#include "filetools/SearchCriteriaPanel.h"
#include "filetools/SearchFilesPage.h"
#include "filetools/SyncPage.h"
#include "pim/ContactsPage.h"

#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace duv {

void TForm1::buildPages()
{
    setPage(PageBookCollection, new BookPage(m_data.books, *this));
    setPage(PageContacts, new ContactsPage(m_data.contacts, *this));

    auto* searchPage = new SearchFilesPage;
    auto* criteria = new SearchCriteriaPanel;
    searchPage->attachCriteria(criteria);
    setPage(PageSearchFiles, searchPage);
    QWidget* searchPanel = navigationPanel(PageSearchFiles);
    if (!searchPanel->layout())
        new QVBoxLayout(searchPanel);
    searchPanel->layout()->addWidget(criteria);

    setPage(PageSync, new SyncPage);

    m_ftpPage = new FtpPage;
    m_ftpPage->hostEdit()->setText(m_data.ftpHost);
    m_ftpPage->userEdit()->setText(m_data.ftpUser);
    m_ftpPage->passEdit()->setText(m_data.ftpPass);
    setPage(PageFtpMagic, m_ftpPage);
    // The FTP page owns its settings file: it is written at every close from now on.
    markFilePresent(QStringLiteral("FTPSettings.ini"));
}

void TForm1::collectPageData()
{
    if (m_ftpPage) {
        m_data.ftpHost = m_ftpPage->hostEdit()->text();
        m_data.ftpUser = m_ftpPage->userEdit()->text();
        m_data.ftpPass = m_ftpPage->passEdit()->text();
    }
}

} // namespace duv
