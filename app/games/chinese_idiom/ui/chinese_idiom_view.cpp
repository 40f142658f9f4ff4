// The playing view of the Chinese word quizzes and their icon.
#include "games/chinese_idiom/ui/chinese_idiom_view.h"

#include "games/common/ui/game_chips.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtGui/QWheelEvent>

#include <algorithm>

namespace tavlorin {
namespace {

    // Sizes of the unscaled column in pixels; layout() may later shrink the whole column as one
    // piece.
    constexpr double padding = 18, sectionGap = 16, hintGap = 10, optionHeight = 50, optionMargin = 5;
    constexpr double hintSize = 15, promptSize = 24, optionSize = 17;
    const BoardStyle cardStyle { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFFFFFBEB), { 16, 18, 16, 18 }, 22 };

    // Passes the byte count explicitly, so the whole std::string is converted as UTF-8.
    QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

    // A line may not begin with closing punctuation nor end with opening punctuation. Qt's breaker takes
    // every space as a chance to break, so the spaces inside a bracket pair ("【 ？ 】", "【 章 _ _ _ 】")
    // and those before a closing mark or after an opening one become no-break spaces: the blank stays whole.
    QString keepPunctuationTogether(QString text)
    {
        static const QString opening = QStringLiteral("【「『《（〔〈“‘");
        static const QString closing = QStringLiteral("】」』》）〕〉”’，。、！？：；");
        // Counts unclosed opening marks, so every space inside any bracket pair is protected; a
        // stray closing mark is clamped at zero, so it cannot push later brackets into negative
        // depth and leave their spaces breakable.
        int depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (opening.contains(c))
                ++depth;
            else if (closing.contains(c))
                depth = std::max(0, depth - 1);
            if (c != QLatin1Char(' '))
                continue;
            // Looks past the whole run of spaces, so in "？  】" both spaces become no-break, not
            // just the one touching the closing mark.
            qsizetype next = i;
            while (next < text.size() && text[next] == QLatin1Char(' '))
                ++next;
            const bool beforeClosing = next < text.size() && closing.contains(text[next]);
            const bool afterOpening = i > 0 && opening.contains(text[i - 1]);
            if (depth > 0 || beforeClosing || afterOpening)
                text[i] = QChar(0x00A0);
        }
        return text;
    }

} // namespace

// Measured with the same font and width the card draws at; layout() and paintEvent both call this,
// so the line count used for the card's height is the count that gets drawn.
ChineseIdiomView::PromptLines ChineseIdiomView::promptLines(const QString& prompt, double width)
{
    const QFont font = chineseFont(promptSize, QFont::Black);
    const QString text = keepPunctuationTogether(prompt);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    PromptLines lines;
    lines.lineHeight = QFontMetricsF(font).height();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line's text is cut from the prompt by its start and length, and spaces at either
        // edge are trimmed before drawing.
        lines.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QFont chineseFont(double pixelSize, QFont::Weight weight)
{
    QFont font = cartoonFont(pixelSize, weight);
    // The Noto face is listed first and the look's default family after it, so text falls back to
    // the default family when the Noto face is not installed.
    font.setFamilies({ QStringLiteral("Noto Sans CJK SC"), font.defaultFamily() });
    return font;
}

ChineseIdiomIcon::ChineseIdiomIcon(QColor from, QColor to, QString glyph, int size, QWidget* parent)
    : GameIconTile(from, to, size, parent)
    , glyph_(std::move(glyph))
{
}

void ChineseIdiomIcon::paintGlyph(QPainter& painter, const QRectF& tile) const
{
    // The glyph is 52% of the tile's width: a 44-pixel tile gives about 22.9-pixel text.
    painter.setFont(chineseFont(tile.width() * 0.52, QFont::Black));
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, glyph_);
}

ChineseIdiomView::ChineseIdiomView(
    const GameBuildContext& context, GameSessionController& session, ChineseWordMode mode, QColor accent)
    : LevelDrivenGameView(context, session)
    , roundLabel_(l10n::toQString(viewTexts(context).hudRound()))
    , streakLabel_(l10n::toQString(viewTexts(context).hudStreak()))
    , livesLabel_(l10n::toQString(viewTexts(context).gameLives()))
    , accent_(accent)
    , engine_(mode, seed(), ChineseIdiomEngine::questionsForLevel(level()))
{
    // Strong focus lets the keys 1 to 4 and the cursor keys reach the view; mouse tracking
    // delivers moves with no button held, for the hover cursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    start();
}

ChineseIdiomView::~ChineseIdiomView() = default;

std::array<QString, 3> ChineseIdiomView::chipTexts() const
{
    // After the last answer the chip stays on the last round rather than counting one past it.
    const int round = std::min(engine_.answered() + 1, engine_.totalQuestions());
    return { QStringLiteral("%1 %2/%3").arg(roundLabel_).arg(round).arg(engine_.totalQuestions()),
        QStringLiteral("%1: %2x").arg(streakLabel_).arg(engine_.streak()),
        QStringLiteral("%1: %2").arg(livesLabel_).arg(engine_.lives()) };
}

ChineseIdiomView::Layout ChineseIdiomView::layout() const
{
    Layout l;
    const auto texts = chipTexts();
    l.chips = layoutGameChips({ { texts[0], {} }, { texts[1], {} }, { texts[2], {} } }, width() / 2.0, padding);
    // At most maxWidth wide, keeping `padding` on each side in a narrow view: a 400-pixel view
    // gives 400 − 36 = 364.
    const double w = std::min(maxWidth, width() - 2 * padding);
    const double left = width() / 2.0 - w / 2;
    const double hint = QFontMetricsF(chineseFont(hintSize, QFont::Black)).height();
    // Measured at the width it is drawn in: inside the card's frame as well as its padding.
    const QRectF probe(0, 0, w, 1000);
    // The probe's height only has to exceed the frame; probe.height() − inner.height() is then the
    // card's frame and padding top and bottom together.
    const QRectF inner = cartoonBoardContent(probe, cardStyle);
    const double prompt = promptLines(utf8(engine_.current().prompt), inner.width()).height();
    // The card is the frame and padding, the hint line, the gap and the prompt's lines, plus the
    // shadow, which paintEvent takes off again before drawing the board.
    l.card = QRectF(left, l.chips[0].bottom() + sectionGap, w, probe.height() - inner.height() + hint + hintGap + prompt + boardShadow);
    double top = l.card.bottom() + sectionGap;
    // Each option has optionMargin above and below it, so neighbours are 10 pixels apart and the
    // first starts 21 below the card.
    for (QRectF& option : l.options) {
        option = QRectF(left, top + optionMargin, w, optionHeight);
        top = option.bottom() + optionMargin;
    }
    // A column a little taller than the view is shown a little smaller, as far as `leastScale`, so the last
    // option is not cut at the bottom of a short window; only a column taller still scrolls.
    const double natural = top + padding;
    // A 700-pixel column in a 630-pixel view scales to 0.9 and does not scroll; in a 500-pixel
    // view 0.714 is clamped to 0.85, the column is 595 tall and scrolls 95.
    l.scale = std::clamp(height() / natural, leastScale, 1.0);
    l.scrollRange = std::max(0.0, natural * l.scale - height());
    const double centre = width() / 2.0;
    // The column is scaled about the view's horizontal centre so it stays centred, and about its
    // top vertically; scroll_ is clamped here because a resize or a shorter prompt can leave it
    // past the new range.
    l.toView.translate(centre, -std::clamp(scroll_, 0.0, l.scrollRange));
    l.toView.scale(l.scale, l.scale);
    l.toView.translate(-centre, 0);
    return l;
}

QRectF ChineseIdiomView::optionRect(int index) const
{
    // Builds the whole layout on each call; playTargets calls this once per option.
    const Layout l = layout();
    return l.toView.mapRect(l.options[std::size_t(index)]);
}

QRectF ChineseIdiomView::cardRect() const
{
    const Layout l = layout();
    return l.toView.mapRect(l.card);
}

QColor ChineseIdiomView::hintInk() const
{
    return readableOn(accent_, cartoonBoardSurface(cardStyle, isDark()));
}

void ChineseIdiomView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout l = layout();
    painter.save();
    painter.setTransform(l.toView, true);
    const auto texts = chipTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        paintGameChip(painter, l.chips[i], { texts[i], {} }, isDark());

    const ChineseWordQuestion& question = engine_.current();
    const QColor ink = QColor::fromRgba(ink::dark);
    // The board is drawn without the shadow strip; the content rect it returns is where the hint
    // and prompt go, the same inset layout() measured.
    const QRectF content = paintCartoonBoard(painter, l.card.adjusted(0, 0, 0, -boardShadow), cardStyle, isDark());
    painter.setFont(chineseFont(hintSize, QFont::Black));
    painter.setPen(hintInk());
    const double hintHeight = painter.fontMetrics().height();
    painter.drawText(QRectF(content.left(), content.top(), content.width(), hintHeight), Qt::AlignCenter, utf8(question.hint));
    painter.setFont(chineseFont(promptSize, QFont::Black));
    // The card's surface turns dark in the dark theme; the prompt turns light with it.
    painter.setPen(isDark() ? QColor(Qt::white) : ink);
    const PromptLines prompt = promptLines(utf8(question.prompt), content.width());
    double y = content.top() + hintHeight + hintGap;
    for (const QString& line : prompt.lines) {
        // Each line is already broken by promptLines, so TextSingleLine keeps the painter from
        // wrapping it again.
        painter.drawText(QRectF(content.left(), y, content.width(), prompt.lineHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        y += prompt.lineHeight;
    }

    for (std::size_t i = 0; i < l.options.size(); ++i) {
        const BlockStyle style { Qt::white, 14, 3.5, 2 };
        // The face leaves out the block's 3.5-pixel depth so the label centres on the face; the
        // cursor ring uses the same 3.5 and the same 14 radius.
        const QRectF face = l.options[i].adjusted(0, 0, 0, -style.depth);
        paintCartoonBlock(painter, face, style);
        painter.setFont(chineseFont(optionSize, QFont::Black));
        painter.setPen(ink);
        painter.drawText(face, Qt::AlignCenter, utf8(question.options[i]));
    }
    if (cursor_)
        paintCellCursor(painter, l.options[std::size_t(cursor_->row)].adjusted(0, 0, 0, -3.5), 14);
    painter.restore();
    // Drawn after restore, in unscaled view coordinates at the view's edge, with the clamped
    // scroll so the cue matches what is shown.
    paintScrollCue(painter, QRectF(rect()).adjusted(0, 0, -3, 0), std::clamp(scroll_, 0.0, l.scrollRange), l.scrollRange,
        layoutDirection() == Qt::RightToLeft);
}

void ChineseIdiomView::answer(int index)
{
    // Once the game has ended, further answers change nothing and report no move.
    if (engine_.isWon() || engine_.isLost())
        return;
    engine_.answer(index);
    // The outcome is read from the engine after the answer: won takes precedence, then lost,
    // otherwise the game continues.
    reportMove(engine_.score(),
        engine_.isWon() ? MoveOutcome::won : (engine_.isLost() ? MoveOutcome::lost : MoveOutcome::continues));
}

void ChineseIdiomView::keyPressEvent(QKeyEvent* event)
{
    // The frame's pause card takes the taps; keys reach the view, so the status is checked for them.
    const int index = event->key() - Qt::Key_1;
    if (index >= 0 && index < 4) {
        if (isPlaying() && !event->isAutoRepeat())
            answer(index);
        return;
    }
    // The ring reaches a little outside its option.
    const auto ring = [this](games::GridCell at) { return cellCursorReach(optionRect(at.row)); };
    // Other keys go to the option cursor, which answers the option it is on; a key it does not
    // take, or any key while not playing, goes to QWidget's default handling.
    if (!isPlaying() || !playCellKey(*this, cursor_, *event, 4, 1, ring, [this](games::GridCell at) { answer(at.row); }))
        QWidget::keyPressEvent(event);
}

void ChineseIdiomView::mousePressEvent(QMouseEvent* event)
{
    // Presses outside every option do nothing.
    if (const auto index = optionAt(event->position()))
        answer(*index);
}

void ChineseIdiomView::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(optionAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ChineseIdiomView::wheelEvent(QWheelEvent* event)
{
    const double range = layout().scrollRange;
    // A column that fits does not scroll; scroll_ is left as it is, and layout() clamps it.
    if (range <= 0)
        return;
    // One wheel notch is 120 units and scrolls 48 pixels, and rolling up moves towards the top;
    // the inner clamp first brings a stale scroll_ into range, so the notch moves from the
    // position actually shown.
    scroll_ = std::clamp(std::clamp(scroll_, 0.0, range) - event->angleDelta().y() / 120.0 * 48, 0.0, range);
    update();
}

std::optional<int> ChineseIdiomView::optionAt(QPointF point) const
{
    const Layout l = layout();
    // Each option is hit-tested through the same transform paintEvent draws with, so taps land on
    // the scaled, scrolled buttons.
    for (int i = 0; i < 4; ++i)
        if (l.toView.mapRect(l.options[std::size_t(i)]).contains(point))
            return i;
    return std::nullopt;
}

} // namespace tavlorin
