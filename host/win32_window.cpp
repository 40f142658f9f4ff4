// The plain top-level window.
#include "win32_window.h"
#include "platform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

namespace host {
namespace {
    int gLiveWindows = 0;
}

Win32Window::Win32Window()
{
    ++gLiveWindows;
    setAttribute(Qt::WA_NativeWindow);
}

Win32Window::~Win32Window()
{
    --gLiveWindows;
    destroyWindow();
}

int Win32Window::liveWindowCount() { return gLiveWindows; }

bool Win32Window::create(const QString& title, QPoint origin, QSize size)
{
    destroyWindow();
    // Qt works in logical pixels and applies the screen's scale (DPI / 96) itself, which is the
    // same truncated product as scaleToDpi for the whole-pixel origins and sizes the host uses.
    setWindowTitle(title);
    setGeometry(QRect(origin, size));
    // Move the frame, not only the client area, to the origin, as a native window's position is.
    move(origin);
    platform::placeOuterFrame(static_cast<std::uintptr_t>(winId()), { origin.x(), origin.y(), size.width(), size.height() });
    created_ = true;
    applyTitleBarTheme();
    if (!onCreate()) {
        created_ = false;
        return false;
    }
    return true;
}

bool Win32Window::showWindow()
{
    if (!created_)
        return false;
    showNormal();
    // Without a window manager nobody else gives the new window the keyboard.
    activateWindow();
    return true;
}

void Win32Window::destroyWindow()
{
    if (!created_)
        return;
    created_ = false;
    // Gone from the screen first: the content's teardown may wait for the last writes to reach the disk.
    hide();
    platform::flushWindowRequests();
    onDestroy();
    child_ = nullptr;
}

void Win32Window::setContentChild(QWidget* child)
{
    child_ = child;
    // Moved into the window, the content loses the widget it had given the keys to (a game it opened as it
    // started): that widget gets them back.
    const QPointer<QWidget> inner = child->focusWidget();
    child->setParent(this);
    child->setGeometry(clientArea());
    child->show();
    (inner && child->isAncestorOf(inner) ? inner.data() : child)->setFocus();
    adoptContentMinimum();
}

void Win32Window::adoptContentMinimum()
{
    // The content knows the least room its pages are laid out for; a player shrinking the window further
    // would only cut them off.
    if (child_)
        setMinimumSize(child_->minimumSizeHint().expandedTo(child_->minimumSize()).expandedTo(QSize(0, 0)));
}

QRect Win32Window::clientArea() const { return rect(); }

bool Win32Window::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The content takes the keys when nothing in it had them. What had them keeps them: a game played by
        // keys must still take them when the player comes back to the window.
        if (child_ && focusWidget() != child_ && !child_->isAncestorOf(focusWidget()))
            child_->setFocus();
        break;
    case QEvent::ThemeChange:
        applyTitleBarTheme();
        break;
    case QEvent::LayoutRequest:
        adoptContentMinimum();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Win32Window::resizeEvent(QResizeEvent* event)
{
    if (child_)
        child_->setGeometry(clientArea());
    QWidget::resizeEvent(event);
}

void Win32Window::closeEvent(QCloseEvent* event)
{
    event->accept();
    destroyWindow();
    if (quitOnClose_)
        QCoreApplication::exit(0);
}

void Win32Window::applyTitleBarTheme()
{
    platform::querySystemPrefersDark([self = QPointer<Win32Window>(this)](std::optional<bool> dark) {
        if (self && self->created_ && dark)
            platform::applyTitleBarTheme(static_cast<std::uintptr_t>(self->winId()), *dark);
    });
}

} // namespace host
