// The painted card-table view over either session binding: the table and felt, a scene laid out for the
// current size with its tap targets, cards drawn through the motion, and mouse and keyboard input routed
// to the targets while the session plays.
#pragma once

#include "games/common/ui/device_pictures.h"
#include "games/common/ui/painted_card_parts.h"
#include "games/common/ui/shown_parts.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/card_table.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <map>
#include <utility>
#include <vector>

namespace tavlorin {

template <class Binding> class PaintedCardView : public Binding {
public:
    // The targets of the current layout (rebuilt on every call).
    const CardTapTargets& targets()
    {
        relayout();
        return targets_;
    }
    CardMotion& motion() { return motion_; }
    // The felt's content box for the current size.
    QRectF content() const { return cardTableContent(QRectF(this->rect())); }
    // A box laid out left to right, mirrored across the view in a right-to-left language.
    QRectF place(const QRectF& box) const
    {
        if (this->layoutDirection() != Qt::RightToLeft)
            return box;
        return QRectF(this->width() - box.right(), box.top(), box.width(), box.height());
    }
    std::vector<QRectF> place(std::vector<QRectF> boxes) const
    {
        for (QRectF& box : boxes)
            box = place(box);
        return boxes;
    }

protected:
    PaintedCardView(const GameBuildContext& context, GameSessionController& session, QRgb felt, QRgb feltEdge)
        : Binding(context, session)
        , felt_(QColor::fromRgba(felt))
        , feltEdge_(QColor::fromRgba(feltEdge))
        , motion_(this)
    {
        this->setFocusPolicy(Qt::StrongFocus);
        this->setMouseTracking(true);
    }

    // A table laid out for a capped width: `content` is the felt's content box the layout is made for, and
    // the stage shows the view uniformly scaled up to fill the game area.
    void setTableDesignSize(QSizeF content)
    {
        const QRectF probe(0, 0, 1000, 1000);
        setViewDesignSize(this, content + (probe.size() - cardTableContent(probe).size()));
    }

    // Lays the scene out in `content()` and adds its tap targets; runs before every paint and every input.
    virtual void layoutScene(CardTapTargets& targets) = 0;
    // Paints the laid-out scene; cards go through `motion()`. Unused by a view that lists its scene.
    virtual void paintScene(QPainter&) { }

    // One part of a listed scene: `id` names it from one move to the next (a card's key, or a number of the
    // view's own for a place or a pill) and `look` stands for what it shows besides its box; a card part is
    // drawn through the motion under its id.
    struct ScenePart {
        int id;
        QRectF rect;
        quint64 look;
        bool card;
        CardMotion::Painter paint;
    };
    // A view that lists its laid-out scene as parts in drawing order (and answers true) is painted from the
    // list, and a move or a key repaints only the parts whose box or look changed since the last paint, and
    // the focus ring; any other view is painted by paintScene and repainted whole.
    virtual bool listScene(std::vector<ScenePart>&) { return false; }

    // After a move or a key: repaints what it changed.
    void updateScene()
    {
        relayout();
        std::vector<ScenePart> parts;
        if (!listScene(parts)) {
            this->update();
            return;
        }
        QRegion changed = shown_.changed(shownParts(parts));
        if (targets_.focusRing() != shownRing_)
            changed += QRegion(CardTapTargets::focusRingReach(targets_.focusRing())) + CardTapTargets::focusRingReach(shownRing_);
        this->update(changed);
    }
    void repaintAfterMove() override { updateScene(); }
    // Keys of the game's own (a draw key, a play key); true when used.
    virtual bool handleShortcut(int) { return false; }

    void relayout()
    {
        targets_.clear();
        layoutScene(targets_);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The table never changes under the cards: one picture per size, at the scale the stage shows it.
        table_.paint(painter, this->size(), (quint64(felt_.rgba()) << 32) | feltEdge_.rgba(),
            [this](QPainter& p) { paintCardTable(p, QRectF(this->rect()), felt_, feltEdge_); });
        relayout();
        motion_.beginPaint();
        std::vector<ScenePart> parts;
        if (listScene(parts)) {
            shown_.painted(shownParts(parts));
            for (const ScenePart& part : parts) {
                if (part.card)
                    motion_.draw(painter, part.id, part.rect, part.paint);
                else
                    part.paint(painter, part.rect);
            }
        } else
            paintScene(painter);
        motion_.endPaint(painter);
        targets_.paintFocus(painter);
        shownRing_ = targets_.focusRing();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !this->isPlaying())
            return;
        relayout();
        if (targets_.tapAt(event->position()))
            updateScene();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        relayout();
        const bool active = this->isPlaying() && targets_.enabledAt(event->position());
        this->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (this->isPlaying()) {
            relayout();
            if (handleShortcut(event->key()) || targets_.handleKey(event->key())) {
                updateScene();
                return;
            }
        }
        Binding::keyPressEvent(event);
    }

    // The table shows nothing of the keyboard focus (the ring follows the arrow keys), so gaining or losing it
    // repaints nothing: a whole repaint of a table enlarged on a dense screen costs most of a frame.
    void focusInEvent(QFocusEvent*) override { }
    void focusOutEvent(QFocusEvent*) override { }

private:
    // Each listed part by its id, with its box with room for its shadow and outline (as a travelling card's
    // path has), and its look and box: a part moved by less than a pixel is drawn again too.
    using Shown = ShownParts<int, std::pair<QRectF, quint64>>;
    static Shown::Parts shownParts(const std::vector<ScenePart>& parts)
    {
        Shown::Parts shown;
        for (const ScenePart& part : parts)
            shown[part.id] = { CardMotion::pathReach(part.rect), { part.rect, part.look } };
        return shown;
    }

    QColor felt_, feltEdge_;
    StillPicture table_;
    CardTapTargets targets_;
    CardMotion motion_;
    Shown shown_; // the listed parts as the last paint drew them
    QRectF shownRing_; // the focus ring as the last paint drew it
};

} // namespace tavlorin
