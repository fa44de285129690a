/*
 * Gives two windows their fixed name and title and nothing more: both classes pass these strings
 * to SecondaryWindow, which supplies the rest of their behaviour.
 */
#pragma once
// The secondary windows of the media pages.
#include "services/SecondaryWindow.h"

namespace duv {

class TLyricsMain : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TLyricsMain(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TLyricsMain"), QStringLiteral("Song Lyrics"), parent)
    {
    }
};

class TImage_Downloader : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TImage_Downloader(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TImage_Downloader"),
                          QStringLiteral("Artist Image Downloader"), parent)
    {
    }
};

} // namespace duv
