#pragma once
// vCard files, the way address books exchange contacts: written as vCard 4.0, read as 4.0,
// 3.0 and the common parts of 2.1, several contacts to a file.
#include <QByteArray>
#include <QList>
#include <QString>

namespace duv {

// The parts of a contact both address books keep. Multi-line texts use "\n".
struct VCardContact
{
    QString formattedName; // FN
    QString givenName;     // N, second component
    QString familyName;    // N, first component
    QString organization;  // ORG, first component
    QString title;         // TITLE
    // ADR: the work address where there is one, else the first.
    QString street, locality, region, postalCode, country;
    QString workPhone, workFax, mobilePhone, homePhone; // TEL by type
    QString email;                                      // the first EMAIL
    QString url;                                        // the first URL
    QString note;                                       // NOTE
    QByteArray photo;                                   // PHOTO, the picture file's bytes
    QString photoType;                                  // "jpeg", "png" ...; empty if unknown

    bool operator==(const VCardContact&) const = default;
};

// vCard 4.0 text, CR LF line ends, long lines folded at 75 octets.
QByteArray WriteVCards(const QList<VCardContact>& contacts);

// Every BEGIN:VCARD ... END:VCARD of the text, in order; anything else is skipped.
QList<VCardContact> ReadVCards(const QByteArray& bytes);

// The property value escaping of vCard text, and its folding.
QString EscapeVCardText(const QString& text);
QByteArray FoldVCardLine(const QByteArray& line);

} // namespace duv
