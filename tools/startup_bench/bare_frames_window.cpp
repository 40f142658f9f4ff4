// A bare Qt window of the main window's size that repaints itself whole 60 times a second: a gradient, 40
// antialiased balls and a line of text. It is the floor that a moving game's CPU share is compared with.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

namespace {

class FramesWindow : public QWidget {
public:
    FramesWindow()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { nextFrame(); });
        timer_.start(0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double t = double(frames_) / 60.0;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor::fromHsvF(std::fmod(t * 0.05, 1.0), 0.5, 0.9));
        sky.setColorAt(1, QColor::fromHsvF(std::fmod(t * 0.05 + 0.5, 1.0), 0.6, 0.5));
        p.fillRect(rect(), sky);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const double x = (0.5 + 0.45 * std::sin(t * (0.7 + 0.03 * i) + i)) * width();
            const double y = (0.5 + 0.45 * std::cos(t * (0.9 + 0.02 * i) + 2 * i)) * height();
            p.setBrush(QColor::fromHsv((i * 37) % 360, 200, 230));
            p.drawEllipse(QPointF(x, y), 14.0 + i % 5 * 3, 14.0 + i % 5 * 3);
        }
        p.setPen(Qt::white);
        p.drawText(QPointF(24, 40), QStringLiteral("Frame %1 of a bare window repainting itself 60 times a second").arg(frames_));
    }

private:
    // Each frame is due at its own multiple of 1/60 s, so a late frame does not push the others back.
    void nextFrame()
    {
        ++frames_;
        update();
        const qint64 due = (frames_ + 1) * 1000 / 60;
        timer_.start(int(std::max<qint64>(0, due - clock_.elapsed())));
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 frames_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FramesWindow window;
    window.setWindowTitle(QStringLiteral("bare frames"));
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return QApplication::exec();
}
