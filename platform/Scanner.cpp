/*
 * Lists scanners and reads one page through SANE's blocking C interface. Each public call holds a
 * SaneSession on its stack, so the process lock, SANE's start and stop and the device handle share
 * one lifetime and are released on every return path. ScanPage sets the options first, then
 * repeats start, parameters, read and store for each frame until SANE marks the last one.
 * readFrame gathers a frame's raw bytes, and storeFrame converts them to 8-bit RGB in an image
 * shared by the frames.
 */
#include "platform/Scanner.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace duv {

namespace {

// SANE's init and exit are process-wide and backends are not made for two sessions at once.
QMutex& saneMutex()
{
    static QMutex mutex;
    return mutex;
}

QString statusText(SANE_Status status)
{
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// One SANE session: initialised for the lifetime of the object, under the process lock.
class SaneSession
{
public:
    // m_lock is the first member, so the mutex is held before sane_init runs and is released only
    // after the destructor body has called sane_exit. Moving sane_init into an initialiser ahead
    // of the lock would break this.
    SaneSession() : m_lock(&saneMutex()) { m_status = sane_init(nullptr, nullptr); }
    // The order matters: the scan is cancelled, then the handle closed, then SANE shut down, which
    // invalidates handles. SANE also expects sane_cancel after a completed scan, so this is the
    // normal end of a page too.
    ~SaneSession()
    {
        if (m_handle) {
            sane_cancel(m_handle);
            sane_close(m_handle);
        }
        if (m_status == SANE_STATUS_GOOD)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    bool ok(QString* error) const
    {
        if (m_status == SANE_STATUS_GOOD)
            return true;
        if (error)
            *error = QStringLiteral("The scanner service cannot start: ") + statusText(m_status);
        return false;
    }
    bool open(const QString& device, QString* error)
    {
        const SANE_Status status = sane_open(device.toLocal8Bit().constData(), &m_handle);
        if (status == SANE_STATUS_GOOD)
            return true;
        // Keeps the destructor from cancelling and closing a handle that was never opened.
        m_handle = nullptr;
        if (error)
            *error =
                QStringLiteral("Cannot open the scanner %1: %2").arg(device, statusText(status));
        return false;
    }
    SANE_Handle handle() const { return m_handle; }

private:
    QMutexLocker<QMutex> m_lock;
    SANE_Status m_status;
    SANE_Handle m_handle = nullptr;
};

// Option 0 holds the number of options, so the search starts at 1 and ends at the first index
// without a descriptor. An inactive or read-only option is passed over as if absent, giving -1.
int findOption(SANE_Handle handle, const char* name)
{
    for (SANE_Int n = 1;; ++n) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, n);
        if (!option)
            return -1;
        if (option->name && std::strcmp(option->name, name) == 0 &&
            SANE_OPTION_IS_ACTIVE(option->cap) && SANE_OPTION_IS_SETTABLE(option->cap))
            return n;
    }
}

// Best effort: a scanner without these options scans with its own defaults.
void chooseColour(SANE_Handle handle)
{
    const int n = findOption(handle, SANE_NAME_SCAN_MODE);
    if (n < 0)
        return;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, n);
    if (option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    for (const SANE_String_Const* mode = option->constraint.string_list; *mode; ++mode) {
        if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
            // SANE expects a string buffer of the option's declared size, which can exceed the
            // text and may be written back to. For "Color" and a size of 10, the buffer has 10
            // bytes: 5 letters and 5 zeros.
            QByteArray value(std::max<int>(option->size, int(std::strlen(*mode)) + 1), '\0');
            std::memcpy(value.data(), *mode, std::strlen(*mode));
            sane_control_option(handle, n, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

void chooseResolution(SANE_Handle handle, int dpi)
{
    const int n = findOption(handle, SANE_NAME_SCAN_RESOLUTION);
    if (n < 0)
        return;
    const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, n);
    // A fixed-point option carries 16 fractional bits, so 150 dpi is passed as 150 * 65536 =
    // 9830400; an integer option takes 150 itself.
    SANE_Word value = option->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
    // The backend rounds to a resolution it has (SANE_INFO_INEXACT).
    sane_control_option(handle, n, SANE_ACTION_SET_VALUE, &value, nullptr);
}

// The sample of a pixel in a frame line, scaled to 8 bits.
int sample(const uchar* line, int index, int depth)
{
    switch (depth) {
    case 1: // for line art and halftone SANE says 1 is black
        // Pixels are packed from the highest bit down: index 10 is byte 1, mask 0x80 >> 2 = 0x20.
        return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 16: {
        // SANE delivers 16-bit samples in the machine's byte order, so the value is copied whole
        // and its high byte kept: 0xABCD gives 0xAB.
        quint16 value;
        std::memcpy(&value, line + 2 * index, 2);
        return value >> 8;
    }
    default:
        return line[index];
    }
}

// Appends to data until the frame ends. Cancel is looked at between reads, so a blocked sane_read
// delays it. A cancelled read returns false and leaves error untouched, which lets the caller tell
// it from a failure.
bool readFrame(SANE_Handle handle, const std::atomic<bool>& cancel, QByteArray& data,
               QString* error)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        if (cancel) {
            sane_cancel(handle);
            return false;
        }
        SANE_Int length = 0;
        const SANE_Status status = sane_read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                                             SANE_Int(buffer.size()), &length);
        if (status == SANE_STATUS_EOF)
            return true;
        if (status != SANE_STATUS_GOOD) {
            if (error && status != SANE_STATUS_CANCELLED)
                *error = statusText(status);
            return false;
        }
        data.append(buffer.constData(), length);
    }
}

// Puts one frame into the image: a grey or RGB frame fills it, a single-colour frame of a
// three-pass scanner fills its channel.
bool storeFrame(const SANE_Parameters& p, const QByteArray& data, QImage& image, QString* error)
{
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16) ||
        (p.depth == 1 && p.format != SANE_FRAME_GRAY)) {
        if (error)
            *error = QStringLiteral("The scanner sent a picture format this program cannot read.");
        return false;
    }
    // A hand-held scanner may not know the height before the end.
    const int lines = p.lines > 0 ? std::min<qsizetype>(p.lines, data.size() / p.bytes_per_line)
                                  : int(data.size() / p.bytes_per_line);
    if (lines <= 0) {
        if (error)
            *error = QStringLiteral("No image scanned.");
        return false;
    }
    // Only the first frame creates the image; later colour passes write into the same one and are
    // clipped to its size.
    if (image.isNull())
        image = QImage(p.pixels_per_line, lines, QImage::Format_RGB888);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("The scanned picture is too large.");
        return false;
    }
    const int width = std::min(p.pixels_per_line, image.width());
    const int height = std::min(lines, image.height());
    for (int y = 0; y < height; ++y) {
        // Rows are bytes_per_line apart, which may be more than the pixels need when the backend
        // pads its lines.
        const auto* in = reinterpret_cast<const uchar*>(data.constData()) + y * p.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            switch (p.format) {
            case SANE_FRAME_GRAY:
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = uchar(sample(in, x, p.depth));
                break;
            case SANE_FRAME_RGB:
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = uchar(sample(in, 3 * x + c, p.depth));
                break;
            case SANE_FRAME_RED:
            case SANE_FRAME_GREEN:
            case SANE_FRAME_BLUE:
                // Red, green and blue are consecutive in SANE's enumeration, so the difference is
                // the byte offset within the pixel: 0, 1 or 2.
                out[3 * x + (p.format - SANE_FRAME_RED)] = uchar(sample(in, x, p.depth));
                break;
            }
        }
    }
    return true;
}

} // namespace

QList<ScannerDevice> ListScanners(QString* error)
{
    QList<ScannerDevice> devices;
    SaneSession session;
    if (!session.ok(error))
        return devices;
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = statusText(status);
        return devices;
    }
    // The list ends with a null pointer and belongs to SANE, so its strings are copied into
    // QStrings while the session is still open.
    for (; list && *list; ++list) {
        const SANE_Device* d = *list;
        const QString name = QString::fromLocal8Bit(d->name);
        const QString model = QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(d->vendor),
                                                          QString::fromLocal8Bit(d->model));
        devices << ScannerDevice{name, QStringLiteral("%1 (%2)").arg(model.trimmed(), name)};
    }
    return devices;
}

// On any early return the session's destructor stops the scan and closes the device.
QImage ScanPage(const QString& device, const std::atomic<bool>& cancel, QString* error, int dpi)
{
    SaneSession session;
    if (!session.ok(error) || !session.open(device, error))
        return {};
    SANE_Handle handle = session.handle();
    chooseColour(handle);
    chooseResolution(handle, dpi);

    QImage image;
    for (;;) {
        // Each frame needs its own sane_start, and the parameters are read after it because SANE
        // gives only estimates before. A grey or RGB page normally takes one round, a three-pass
        // scanner three.
        SANE_Status status = sane_start(handle);
        if (status != SANE_STATUS_GOOD) {
            if (error)
                *error = statusText(status);
            return {};
        }
        SANE_Parameters parameters;
        status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD) {
            if (error)
                *error = statusText(status);
            return {};
        }
        QByteArray data;
        if (!readFrame(handle, cancel, data, error) || !storeFrame(parameters, data, image, error))
            return {};
        if (parameters.last_frame)
            break;
    }
    // Cancel may have been set after the last read; the finished page is then dropped as well.
    return cancel ? QImage() : image;
}

} // namespace duv
