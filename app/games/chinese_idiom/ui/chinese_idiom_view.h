// The playing view of the Chinese word quizzes: the round, streak and lives chips, the question card and
// four option buttons, tapped, chosen with the keys 1 to 4, or reached by a cursor the arrows (or W and S)
// move and answered with Space or Enter. A level-driven view. And the quizzes' icon,
// a Chinese character on the gradient tile.
#pragma once

#include "core/registry/game_targets.h"
#include "games/chinese_idiom/logic/chinese_idiom_engine.h"
#include "games/common/logic/grid.h"
#include "games/common/ui/game_icon_tile.h"
#include "games/common/ui/level_driven_game_view.h"

#include <QtCore/QStringList>
#include <QtGui/QTransform>

#include <array>
#include <optional>

namespace tavlorin {

class ChineseIdiomIcon : public GameIconTile {
public:
    ChineseIdiomIcon(QColor from, QColor to, QString glyph, int size = 44, QWidget* parent = nullptr);

protected:
    void paintGlyph(QPainter& painter, const QRectF& tile) const override;

private:
    QString glyph_;
};

// The look's font with the simplified-Chinese Noto face first, so Han characters take their mainland forms.
QFont chineseFont(double pixelSize, QFont::Weight weight);

class ChineseIdiomView : public LevelDrivenGameView, public GameTargets {
public:
    static constexpr double maxWidth = 460;
    // The least the column is shrunk to before it scrolls instead.
    static constexpr double leastScale = 0.85;

    ChineseIdiomView(const GameBuildContext& context, GameSessionController& session, ChineseWordMode mode, QColor accent);
    ~ChineseIdiomView() override;

    const ChineseIdiomEngine& engine() const { return engine_; }
    // The option the keyboard cursor is on; none until a cursor key is pressed.
    std::optional<int> keyCursor() const { return cursor_ ? std::optional<int>(cursor_->row) : std::nullopt; }
    std::array<QString, 3> chipTexts() const;
    // Where option `index`'s button is drawn, in view coordinates.
    QRectF optionRect(int index) const;
    QRectF cardRect() const;
    // The hint line's colour: the entry's accent, made readable on the card in either theme.
    QColor hintInk() const;
    // The lines the card draws a prompt in at `width`, broken as Chinese text is: no line begins with
    // closing punctuation or ends with opening punctuation.
    struct PromptLines {
        QStringList lines;
        double lineHeight = 0;
        double height() const { return lineHeight * double(lines.size()); }
    };
    static PromptLines promptLines(const QString& prompt, double width);

    // The four options.
    std::vector<QPointF> playTargets() const override
    {
        return { optionRect(0).center(), optionRect(1).center(), optionRect(2).center(), optionRect(3).center() };
    }
    std::string playState() const override
    {
        return stateText(engine_.answered(), engine_.score(), engine_.lives(), engine_.chainCursor());
    }

protected:
    bool isTouched() const override { return engine_.answered() > 0; }
    void resetInPlace() override { engine_.reset(); }

    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The column at its own size; `toView` shows it in the view, shrunk and scrolled.
    struct Layout {
        std::vector<QRectF> chips;
        QRectF card;
        std::array<QRectF, 4> options;
        double scale = 1;
        double scrollRange = 0; // how far the column scrolls, in the view's pixels; 0 when it fits
        QTransform toView;
    };
    Layout layout() const;
    void answer(int index);
    std::optional<int> optionAt(QPointF point) const;

    QString roundLabel_, streakLabel_, livesLabel_;
    QColor accent_;
    ChineseIdiomEngine engine_;
    double scroll_ = 0;
    std::optional<games::GridCell> cursor_; // a column of the four options
};

} // namespace tavlorin
