/*
 * Starts a private Xvfb server, connects to it through Xlib and lets a test look at and act on the
 * windows shown there. Title lookup, waiting and closing all rest on one walk over the root
 * window's children, which is made afresh at each call, so no window list is kept between calls.
 * The connection opened by the constructor is shared by the other methods; without it they report
 * nothing found or failure.
 */
#include "virtual_display.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <vector>

// Xlib last: its macros (Bool, Status, None, ...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace voran::test {

namespace {

Display* xOf(void* display)
{
    return static_cast<Display*>(display);
}

// A window that goes between two requests is no error of the test: Xlib's
// own handler would end the process.
int ignoreError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. The failed request itself still returns a failure status to its
    // caller, which is how a vanished window gets skipped.
    return 0;
}

// The window's title: _NET_WM_NAME (UTF-8) as Qt sets it, else WM_NAME.
QString titleOf(Display* x, Window w)
{
    const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QString title;
    // The length 1024 counts 32-bit units, so up to 4096 bytes of title are read.
    if (XGetWindowProperty(x, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
    }
    if (title.isEmpty()) {
        char* name = nullptr;
        if (XFetchName(x, w, &name) && name != nullptr) {
            title = QString::fromLocal8Bit(name);
            XFree(name);
        }
    }
    return title;
}

// The shown top-level windows, from the bottom to the top, with their titles.
std::vector<std::pair<Window, QString>> shownWindows(Display* x)
{
    std::vector<std::pair<Window, QString>> shown;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists children in stacking order, bottom first; closeWindow relies on this order.
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        const QString title = titleOf(x, children[i]);
        // Untitled windows are dropped here, so no caller can find them.
        if (!title.isEmpty())
            shown.emplace_back(children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

}  // namespace

VirtualDisplay::VirtualDisplay()
{
    // -displayfd: the server takes a free display number and says which.
    server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!server_.waitForStarted())
        return;
    QByteArray number;
    // The number may arrive in pieces, so reading goes on until its newline; the 20 seconds apply
    // to each wait, not to the whole loop.
    while (!number.contains('\n') && server_.waitForReadyRead(20000))
        number += server_.readAllStandardOutput();
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    // Output "99\n" gives the name ":99".
    name_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(ignoreError);
    display_ = XOpenDisplay(name_.toLatin1().constData());
}

VirtualDisplay::~VirtualDisplay()
{
    // The connection goes before its server: closing it on a dead server could raise an Xlib I/O
    // error, whose default handler exits the process.
    if (display_ != nullptr)
        XCloseDisplay(xOf(display_));
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(10000))
            server_.kill();
    }
}

QStringList VirtualDisplay::windowTitles() const
{
    QStringList titles;
    if (display_ == nullptr)
        return titles;
    for (const auto& [window, title] : shownWindows(xOf(display_)))
        titles << title;
    return titles;
}

namespace {

bool titleMatches(const QString& title, const QString& part, VirtualDisplay::Title match)
{
    return match == VirtualDisplay::Title::Is ? title == part : title.contains(part);
}

}  // namespace

QString VirtualDisplay::waitForWindow(const QString& part, std::chrono::milliseconds wait, Title match) const
{
    QElapsedTimer clock;
    clock.start();
    // The windows are looked at once even with a wait of zero. With 250 ms and quick lookups, the
    // looks come at about 0, 100 and 200 ms, and the loop ends at about 300.
    do {
        for (const QString& title : windowTitles())
            if (titleMatches(title, part, match))
                return title;
        QThread::msleep(100);
    } while (clock.elapsed() < wait.count());
    return QString();
}

bool VirtualDisplay::closeWindow(const QString& part, Title match) const
{
    if (display_ == nullptr)
        return false;
    Display* x = xOf(display_);
    const auto shown = shownWindows(x);
    // Walked backwards, since the list runs from the bottom up and the top-most match is wanted.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!titleMatches(it->second, part, match))
            continue;
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = it->first;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With NoEventMask the event goes to the client that created the window, which decides
        // itself whether to close; true means only that a match was asked.
        XSendEvent(x, it->first, False, NoEventMask, &event);
        // XSendEvent only queues the request, and no reply is awaited here that would push it out.
        XFlush(x);
        return true;
    }
    return false;
}

bool VirtualDisplay::saveScreen(const QString& path) const
{
    if (display_ == nullptr)
        return false;
    Display* x = xOf(display_);
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, root, &attributes))
        return false;
    XImage* image = XGetImage(x, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    bool saved = false;
    if (image->bits_per_pixel == 32) {
        // QImage borrows the pixels of the XImage without copying them, so the picture must be
        // saved before XDestroyImage frees them. Format_RGB32 needs four bytes a pixel; other
        // layouts return false.
        const QImage picture(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                             image->bytes_per_line, QImage::Format_RGB32);
        saved = picture.save(path, "PNG");
    }
    XDestroyImage(image);
    return saved;
}

}  // namespace voran::test
