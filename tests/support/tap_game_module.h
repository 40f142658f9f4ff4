// A game for driving the frame: a left click scores 10, a right click wins, a middle click loses; the view
// counts the session's notifications and the keys it receives.
#pragma once

#include "core/registry/game_module.h"
#include "core/session/game_session_controller.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace tavlorin::fixtures {

// Held by reference by the module and every view it builds, so one instance counts across rebuilds
// and must outlive them all; built only rises, alive falls again in each view's destructor.
struct TapGameCounters {
    int built = 0;
    int alive = 0;
    // A view that outlived its session: it would have unsubscribed from freed memory.
    int orphaned = 0;
};

class TapGameView : public QWidget {
public:
    TapGameView(GameSessionController& session, TapGameCounters& counters, QWidget* parent)
        : QWidget(parent)
        , session_(session.weak_from_this())
        , counters_(counters)
    {
        ++counters_.built;
        ++counters_.alive;
        setFocusPolicy(Qt::StrongFocus);
        // The returned id is kept so the destructor can remove exactly this listener.
        listener_ = session.addListener([this] { ++notifications; });
    }
    ~TapGameView() override
    {
        --counters_.alive;
        // The session is held weakly: once it is gone there is nothing to unsubscribe from, and
        // the case is counted as orphaned instead.
        if (auto session = session_.lock())
            session->removeListener(listener_);
        else
            ++counters_.orphaned;
    }

    int notifications = 0;
    QList<int> keys;
    int boardColour = 0; // state that a rebuild would lose

protected:
    // Ignored once the session is gone; otherwise any button, even one with no action below, bumps
    // boardColour. A left click adds 10 to the current score (20 becomes 30), and right or middle
    // finish with the score unchanged.
    void mousePressEvent(QMouseEvent* event) override
    {
        auto session = session_.lock();
        if (!session)
            return;
        ++boardColour;
        if (event->button() == Qt::LeftButton)
            session->updateScore(session->score() + 10);
        else if (event->button() == Qt::RightButton)
            session->finish(session->score(), GameSessionStatus::won);
        else if (event->button() == Qt::MiddleButton)
            session->finish(session->score(), GameSessionStatus::lost);
    }
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tiles[] = { 0xFFFACC15, 0xFF34D399, 0xFF38BDF8, 0xFFFB7185 };
        // Cells are a quarter of the shorter side and the 4×4 board is centred: at 520×620, cell
        // is 130 and origin is (0, 50).
        const double cell = std::min(width(), height()) / 4.0;
        const QPointF origin((width() - 4 * cell) / 2, (height() - 4 * cell) / 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // Adding boardColour shifts every tile's colour by one step per press, so a press
                // always changes the picture.
                p.setBrush(tiles[(r + c + boardColour) % 4]);
                p.setPen(QPen(QColor(0xFF0F172A), 3));
                p.drawRoundedRect(QRectF(origin + QPointF(c * cell + 4, r * cell + 4), QSizeF(cell - 8, cell - 8)), 12, 12);
            }
    }

private:
    std::weak_ptr<GameSessionController> session_;
    TapGameCounters& counters_;
    ListenerList::ListenerId listener_ = 0;
};

class TapGameModule : public GameModule {
public:
    TapGameModule(QString id, QStringList rules, TapGameCounters& counters)
        : id_(std::move(id))
        , rules_(std::move(rules))
        , counters_(counters)
    {
    }
    GameMetadata metadata() const override
    {
        GameMetadata m;
        m.id = id_;
        m.titleKey = id_ + QStringLiteral("_title");
        m.descriptionKey = id_ + QStringLiteral("_desc");
        return m;
    }
    QStringList ruleKeys() const override { return rules_; }
    QWidget* buildIcon(QWidget*) const override { return nullptr; }
    // Each call makes a fresh view under the context's parent, so a rebuild loses boardColour and
    // bumps built.
    QWidget* buildGame(const GameBuildContext& context, GameSessionController& session) const override
    {
        return new TapGameView(session, counters_, context.parent);
    }

private:
    QString id_;
    QStringList rules_;
    TapGameCounters& counters_;
};

} // namespace tavlorin::fixtures
