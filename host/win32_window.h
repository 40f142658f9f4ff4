// The plain top-level window: DPI-scaled creation, the system's title-bar theme, one content child
// that covers the client area and sets its least size, and the end of the program when it closes.
#pragma once

#include "host_rules.h"

#include <QtWidgets/QWidget>

namespace host {

class Win32Window : public QWidget {
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    // Creates the hidden window with `origin` and `size` in logical pixels at 96 DPI.
    bool create(const QString& title, QPoint origin, QSize size);
    bool showWindow();
    void destroyWindow();
    void setContentChild(QWidget* child);
    QRect clientArea() const;
    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }
    bool isCreated() const { return created_; }
    QWidget* contentChild() const { return child_; }

    static int liveWindowCount();

protected:
    virtual bool onCreate() { return true; }
    virtual void onDestroy() { }
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void applyTitleBarTheme();
    // Keeps the window at least as large as its content asks to be.
    void adoptContentMinimum();

private:
    bool created_ = false;
    bool quitOnClose_ = false;
    QWidget* child_ = nullptr;
};

} // namespace host
