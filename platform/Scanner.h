#pragma once
// Scanners through SANE. Both calls block for as long as the hardware takes (a network
// scanner can take seconds just to answer the device list), so callers run them off the
// window's thread; one scanner session runs at a time, a second caller waits for it.
#include <QImage>
#include <QList>
#include <QString>
#include <atomic>

namespace duv {

struct ScannerDevice
{
    QString name;  // what SANE opens the device by ("test:0", "epson2:net:10.0.0.4")
    QString label; // what a person recognises: vendor, model and name
};

// The scanners SANE can reach; an empty list with the reason in error when SANE fails.
QList<ScannerDevice> ListScanners(QString* error);

// Scans one page from the device in colour where it offers colour, at the resolution nearest
// to dpi. A null image on failure (reason in error) or when cancel became true, which may
// happen from any thread while the page is read.
QImage ScanPage(const QString& device, const std::atomic<bool>& cancel, QString* error,
                int dpi = 150);

} // namespace duv
