#pragma once
// The secondary windows of the shared services.
#include "services/SecondaryWindow.h"
#include "services/TForm2.h"

namespace duv {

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
