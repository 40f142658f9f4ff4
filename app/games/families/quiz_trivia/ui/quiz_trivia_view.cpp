// The quiz trivia view.
#include "games/families/quiz_trivia/ui/quiz_trivia_view.h"

#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/device_pictures.h"
#include "games/common/ui/fresh_engine_game_view.h"
#include "games/common/ui/game_chips.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>

namespace tavlorin::families {
namespace {
    // Default text colour for the question, the options and the lighter pills.
    constexpr QRgb ink = 0xFF0F172A;
    // Sizes in natural units, before the column's scale is applied.
    constexpr double margin = 14, boardPad = 16, headerSide = 52, cardInset = 18, rowInsetX = 14, rowInsetY = 11,
                     badgeSide = 26, rowGap = 4.5;
    // The letters follow the A to D keys that `keyPressEvent` maps to options 0 to 3.
    constexpr std::array<const char*, 4> badgeLetters { "A", "B", "C", "D" };

    BoardStyle boardStyle(const QuizTriviaConfig& config)
    {
        return { argb(config.accentColor), argb(0xFFFEF9C3), { boardPad, boardPad, boardPad, boardPad }, 24 };
    }

    QFont questionFont() { return cartoonFont(22, QFont::Black); }
    QFont optionFont() { return cartoonFont(15.5, QFont::ExtraBold); }
    constexpr int wrap = Qt::TextWordWrap;

    // The width is kept at least 1 so the measuring box is never empty. The tall box keeps the
    // wrapped height from being cut short.
    double textHeight(const QFont& font, double width, const QString& text)
    {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max(1.0, width), 10000), wrap, text).height();
    }

    struct Label {
        QString text;
        QRectF box;
    };

    // Font and pen are set on every call because the painter keeps them from whatever drew before.
    void drawLabel(QPainter& painter, const Label& label, const QFont& font, const QColor& color, int flags)
    {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(label.box, flags, label.text);
    }
}

// Boxes in natural units; the column is scaled down, never up, to fit the view.
struct QuizTriviaView::Layout {
    double scale = 1;
    QPointF origin;
    QRectF board;
    QRectF header;
    std::vector<FamilyPill> pills;
    std::vector<QRectF> pillBoxes;
    QRectF card;
    std::array<QRectF, 4> rows;
    Label question;
    std::array<Label, 4> options;

    // Maps a natural-unit box into widget coordinates. Hit tests, the cursor ring and repaint
    // regions all go through it.
    QRectF toScreen(const QRectF& box) const { return QRectF(origin + box.topLeft() * scale, box.size() * scale); }
};

// What a layout was made from, besides the engine's question.
struct QuizTriviaView::KeptLayout {
    QSize size;
    Qt::LayoutDirection direction;
    const l10n::AppLocalizations* texts;
    const QuizTriviaEngine* engine;
    int answered, streak, lives;
    // A copy of the question. `madeFor` compares its text, options and ink, the parts the layout
    // or paint read, but not `correctIndex`.
    QuizQuestion question;
    Layout layout;

    bool madeFor(const QuizTriviaView& view) const
    {
        const QuizTriviaEngine& e = *view.engine_;
        // Texts and engine are compared as pointers. A new engine from a language change therefore
        // forces a new layout even when its state looks the same.
        return size == view.size() && direction == view.layoutDirection() && texts == view.hudTexts_ && engine == &e
            && answered == e.answered() && streak == e.streak() && lives == e.lives() && question.text == e.current().text
            && question.options == e.current().options && question.ink == e.current().ink;
    }
};

QuizTriviaView::QuizTriviaView(const GameBuildContext& context, GameSessionController& session, QuizTriviaConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    // Must run before anything reads `engine_`, since this is where the first engine is made.
    followLocale(texts().localeName());
    start();
}

QuizTriviaView::~QuizTriviaView() = default;

void QuizTriviaView::followLocale(std::string_view localeName)
{
    GameBuildContext context;
    context.localeCode = QString::fromUtf8(localeName.data(), qsizetype(localeName.size()));
    hudTexts_ = &viewTexts(context);
    // Traditional Chinese gets the Simplified texts too; every other language the English ones.
    const bool chinese = localeName.substr(0, 2) == "zh";
    // The engine, and with it the game in progress, is replaced only when the language switches
    // between Chinese and the rest. Any other locale change keeps the game and only swaps the HUD
    // texts.
    if (!engine_ || engine_->isChinese() != chinese)
        engine_ = std::make_unique<QuizTriviaEngine>(config_, chinese, seed());
    update();
}

void QuizTriviaView::changeEvent(QEvent* event)
{
    FamilyView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        followLocale(l10n::AppLocalizations::of().localeName());
}

const QuizTriviaView::Layout& QuizTriviaView::layout() const
{
    // Built lazily into `kept_`, which this const method replaces. The returned reference holds
    // only until the view's size, direction, texts or engine state change and the next call
    // rebuilds it.
    if (!kept_ || !kept_->madeFor(*this)) {
        const QuizTriviaEngine& e = *engine_;
        kept_ = std::make_unique<KeptLayout>(
            KeptLayout { size(), layoutDirection(), hudTexts_, &e, e.answered(), e.streak(), e.lives(), e.current(), makeLayout() });
    }
    return kept_->layout;
}

QuizTriviaView::Layout QuizTriviaView::makeLayout() const
{
    Layout l;
    const QuizTriviaEngine& engine = *engine_;
    const l10n::AppLocalizations& t = *hudTexts_;
    // The round on screen stops at the last one: a won quiz would otherwise read one round past its end.
    l.pills = {
        { QStringLiteral("🎯 %1 %2/%3").arg(l10n::toQString(t.hudRound())).arg(std::min(engine.answered() + 1, config_.totalRounds)).arg(config_.totalRounds),
            argb(0xFF38BDF8), argb(ink), {} },
        { QStringLiteral("🔥 %1: %2x").arg(l10n::toQString(t.hudStreak())).arg(engine.streak()), argb(0xFFFACC15), argb(ink), {} },
        { QStringLiteral("❤️ %1: %2").arg(l10n::toQString(t.gameLives())).arg(engine.lives()), argb(0xFFEF4444), Qt::white, {} },
    };
    if (layoutDirection() == Qt::RightToLeft)
        std::reverse(l.pills.begin(), l.pills.end());
    const QRectF area = rect().marginsRemoved(QMargins(int(margin), int(margin), int(margin), int(margin)));
    // A view narrower than 280 still lays out at 280 and is shrunk by `scale` below. A wider one
    // is capped at 440.
    const double width = std::clamp(area.width(), 280.0, 440.0);
    const double inner = width - 2 * boardPad;
    double y = boardPad;
    l.header = QRectF(width / 2 - headerSide / 2, y, headerSide, headerSide);
    y += headerSide + 3.5 + 10;
    l.pillBoxes = layoutFamilyPills(l.pills, width / 2, y, inner);
    y = (l.pillBoxes.empty() ? y : l.pillBoxes.back().bottom()) + 14;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double questionWidth = inner - 2 * cardInset;
    l.question.text = QString::fromStdString(engine.current().text);
    // The card grows with the wrapped height of the question, so a long question pushes the option
    // rows down.
    l.card = QRectF(boardPad, y, inner, textHeight(questionFont(), questionWidth, l.question.text) + 2 * cardInset);
    l.question.box = l.card.adjusted(cardInset, cardInset, -cardInset, -cardInset);
    y += l.card.height() + 4 + 14;
    const double textWidth = inner - 2 * rowInsetX - badgeSide - 12;
    for (std::size_t i = 0; i < 4; ++i) {
        y += rowGap;
        Label& option = l.options[i];
        option.text = QString::fromStdString(engine.current().options[i]);
        // A row is at least as tall as its badge. The extra 3.5 in the box is the strip under the
        // face that `paintEvent` takes off again.
        const double row = std::max(badgeSide, textHeight(optionFont(), textWidth, option.text)) + 2 * rowInsetY;
        l.rows[i] = QRectF(boardPad, y, inner, row + 3.5);
        // The badge leads the row: on its right in a right-to-left language.
        const double left = rtl ? boardPad + rowInsetX : boardPad + rowInsetX + badgeSide + 12;
        option.box = QRectF(left, y + rowInsetY, textWidth, row - 2 * rowInsetY);
        y += row + 3.5 + rowGap;
    }
    l.board = QRectF(0, 0, width, y + boardPad);
    const double height = l.board.height() + boardShadow;
    // The smaller of the width and height fits, capped at 1 so the column never grows. For
    // example, an area 300 wide and 500 tall, with a board needing 620 in height, gives 500 / 620
    // ≈ 0.81. Below 0.3 it stops shrinking and may overflow.
    l.scale = std::clamp(std::min(area.width() / width, area.height() / height), 0.3, 1.0);
    // Centred horizontally. Centred vertically only while it fits; otherwise it starts at the top
    // of the area.
    l.origin = QPointF(area.center().x() - width * l.scale / 2, area.top() + std::max(0.0, (area.height() - height * l.scale) / 2));
    return l;
}

QRectF QuizTriviaView::optionRect(int option) const
{
    // Out-of-range options give an empty rectangle, so nothing is hit or repainted for them.
    if (option < 0 || option > 3)
        return {};
    const Layout& l = layout();
    return l.toScreen(l.rows[std::size_t(option)]);
}

std::optional<int> QuizTriviaView::optionAt(QPointF point) const
{
    const Layout& l = layout();
    for (int option = 0; option < 4; ++option)
        if (l.toScreen(l.rows[std::size_t(option)]).contains(point))
            return option;
    return std::nullopt;
}

QRect QuizTriviaView::boardReach() const
{
    const Layout& l = layout();
    // The board's painted bounds on screen, in whole pixels. `answer` repaints only this.
    return paintedBox(l.toScreen(cartoonBoardBounds(l.board)));
}

void QuizTriviaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout& l = layout();
    painter.translate(l.origin);
    painter.scale(l.scale, l.scale);
    const double ratio = plainScale_.of(painter, devicePixelRatioF() * l.scale);
    const QColor accent = argb(config_.accentColor);
    const QuizQuestion& question = engine_->current();
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    // The board is a picture per size (the last few sizes kept) and each block one per size, so a new
    // question draws its words over copies and makes only such blocks as it resized; each pill is a picture
    // per text, as the pills hold emoji, which Qt decodes again whenever it draws them.
    // The most the board's picture may cover: as wide as now, as tall as the view.
    const QSizeF most(l.board.width() + 2, height() / l.scale + 2);
    // The look hashes only dark mode and the board's size. The question's words are not in the
    // picture; they are drawn over it on every paint.
    boards_.paint(painter, cartoonBoardBounds(l.board), qHashMulti(0, isDark(), l.board.width(), l.board.height()), most,
        [&](QPainter& p) {
            paintCartoonBoard(p, l.board, boardStyle(config_), isDark());
            paintCartoonBlock(p, l.header, { accent, 16, 3.5, 2 });
            paintFamilySymbol(p, l.header.adjusted(10, 10, -10, -10), config_.icon, Qt::white);
        });
    const QRectF card(QPointF(0, 0), l.card.size());
    // Card sprites are keyed by size alone, so questions of equal height share one.
    drawSprite(painter, QStringLiteral("quiz_card:%1x%2").arg(card.width()).arg(card.height()), l.card.topLeft(),
        card.adjusted(-2, -2, 2, 4 + 2), [&](QPainter& p) { paintCartoonBlock(p, card, { Qt::white, 18, 4, 2.2 }); }, ratio);
    // Colour-word questions print in their own ink; the rest in the default.
    drawLabel(painter, l.question, questionFont(), argb(question.ink.value_or(ink)), Qt::AlignCenter | wrap);
    for (std::size_t i = 0; i < 4; ++i) {
        const QRectF row(QPointF(0, 0), l.rows[i].size());
        // The key holds everything the drawing reads (letter, accent, direction and size), so rows
        // that differ in any of them get their own sprite.
        drawSprite(painter,
            QStringLiteral("quiz_row:%1:%2:%3:%4x%5").arg(badgeLetters[i]).arg(accent.rgba()).arg(rtl).arg(row.width()).arg(row.height()),
            l.rows[i].topLeft(), row.adjusted(-2, -2, 2, 2),
            [&](QPainter& p) {
                const QRectF face = row.adjusted(0, 0, 0, -3.5);
                paintCartoonBlock(p, face, { Qt::white, 14, 3.5, 2 });
                const QRectF badge(rtl ? face.right() - rowInsetX - badgeSide : face.left() + rowInsetX,
                    face.center().y() - badgeSide / 2, badgeSide, badgeSide - 2);
                paintCartoonBlock(p, badge, { accent, 8, 2, 1.5 });
                p.setFont(cartoonFont(13, QFont::Black));
                p.setPen(Qt::white);
                p.drawText(badge, Qt::AlignCenter, QString::fromLatin1(badgeLetters[i]));
            },
            ratio);
        drawLabel(painter, l.options[i], optionFont(), argb(ink), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | wrap);
    }
    for (std::size_t i = 0; i < l.pills.size() && i < l.pillBoxes.size(); ++i)
        drawFamilyPill(painter, l.pillBoxes[i], l.pills[i], ratio);
    // The ring goes around the row's face, without the strip below it.
    if (cursor_)
        paintCellCursor(painter, l.rows[std::size_t(cursor_->row)].adjusted(0, 0, 0, -3.5), 14);
}

void QuizTriviaView::mousePressEvent(QMouseEvent* event)
{
    if (const auto option = optionAt(event->position()))
        answer(*option);
}

void QuizTriviaView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A to D and 1 to 4 both give options 0 to 3. Every other key is -1 and goes to cursor
    // handling.
    const int option = key >= Qt::Key_A && key <= Qt::Key_D ? key - Qt::Key_A
        : key >= Qt::Key_1 && key <= Qt::Key_4                ? key - Qt::Key_1
                                                               : -1;
    if (option < 0) {
        // The ring reaches a little outside its row.
        const auto ring = [this](games::GridCell at) { return cellCursorReach(optionRect(at.row)); };
        if (!playCellKey(*this, cursor_, *event, 4, 1, ring, [this](games::GridCell at) { answer(at.row); }))
            FamilyView::keyPressEvent(event);
        return;
    }
    // Accepted even when auto-repeated, so a held answer key never reaches the parent.
    event->accept();
    // A held key answers once, not the questions after it too.
    if (!event->isAutoRepeat())
        answer(option);
}

void QuizTriviaView::answer(int option)
{
    // Every answer is reported; after the end the engine refuses it and the session ignores the repeated finish.
    // The page around the board shows nothing of the quiz, so only the board is painted again: where it stood
    // and where it stands, when a question of another length resized it.
    const QRect before = boardReach();
    engine_->answer(option);
    reportMove(engine_->score(), engine_->won(), engine_->lost(), QRegion(before) + boardReach());
}

} // namespace tavlorin::families
