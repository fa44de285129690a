#pragma once
// The secondary windows of the shared services.
#include "services/SecondaryWindow.h"

namespace duv {

// "Select List": the catalogue chooser of the CSV import and export.
class TForm2 : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TForm2"), QStringLiteral("Select List"), parent)
    {
    }
};

class TAbout_Main : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TAbout_Main(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TAbout_Main"), QStringLiteral("About_Main"), parent)
    {
    }
};

class TUpdater : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TUpdater(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TUpdater"),
                          QStringLiteral("Check for DUV Belvix Updates"), parent)
    {
    }
};

} // namespace duv
