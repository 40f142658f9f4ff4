// The party duel pads and the party wheel.
#include "games/families/party_duel/ui/party_duel_view.h"

#include "core/input/game_input_adapter.h"
#include "core/session/game_session_controller.h"
#include "games/common/ui/cartoon_reach.h"
#include "games/common/ui/shown_parts.h"
#include "games/families/common/ui/family_painting.h"
#include "l10n/qt_text.h"
#include "shared/rendering/kept_picture.h"
#include "shared/stage/view_hints.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtCore/QHashFunctions>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace tavlorin::families {
namespace {
    constexpr double padDepth = 4, iconBlock = 84, wheelGap = 16, cardPad = 18, cardRadius = 18;
    // The band between the pads holds the stage's score pill through its whole flight, so it never hides a
    // pad: the pill starts 24 above where the burst starts, rises 64 more and hangs 10 below it, a little
    // more while it swells in.
    constexpr double scoreBand = 112, scoreBurstDrop = 98;
    const BoardStyle duelStyle { argb(0xFF334155), argb(0xFFF0F6FF), { 10, 10, 10, 10 }, 22 };
    BoardStyle wheelStyle(const PartyDuelConfig& config) { return { argb(config.p1Color), argb(0xFFFEF9C3), { 16, 16, 16, 16 }, 22 }; }
    QFont padFont() { return cartoonFont(19, QFont::Black); }
    QFont chipFont() { return cartoonFont(12, QFont::Black); }
    int duelPlayerOfKey(int key)
    {
        switch (key) {
        case Qt::Key_W:
        case Qt::Key_A:
        case Qt::Key_S:
        case Qt::Key_D:
        case Qt::Key_Space:
            return 1;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_L:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 2;
        default:
            return 0;
        }
    }
}

PartyDuelView::PartyDuelView(const GameBuildContext& context, GameSessionController& session, PartyDuelConfig config)
    : FamilyView(context, session)
    , config_(std::move(config))
{
    engine_ = std::make_unique<PartyDuelEngine>(config_, seed());
    setFocusPolicy(Qt::StrongFocus);
    start();
    // The board at its largest, the wheel's card with room for three lines of a prompt; the stage scales
    // it up to the game area.
    const BoardStyle style = wheelStyle(config_);
    const double width = (duel() ? 460 : 420) + 24;
    const double card = std::max(90.0, 3 * QFontMetricsF(wheelCardFont()).lineSpacing() + 2 * cardPad);
    const double height = duel() ? 540
                                 : style.padding.top() + iconBlock + wheelGap + card + wheelGap
            + familyButtonSize({ spinLabel(), config_.icon, {} }).height() + style.padding.bottom();
    setViewDesignSize(this, QSizeF(width, std::ceil(height + 24 + boardShadow)));
}

void PartyDuelView::showEvent(QShowEvent*) { setFocus(Qt::OtherFocusReason); }

QString PartyDuelView::padLabel(int player) const
{
    const PartyDuelEngine& e = *engine_;
    return l10n::toQString(player == 1 ? texts().hudPlayer1() : texts().hudPlayer2()) + QStringLiteral(": ")
        + QString::number(player == 1 ? e.p1Points() : e.p2Points()) + QStringLiteral("/")
        + QString::number(e.config().targetPoints);
}

QString PartyDuelView::spinLabel() const
{
    return l10n::toQString(texts().hudSpin()) + QStringLiteral(" (#") + QString::number(engine_->spinCount() + 1)
        + QStringLiteral(")");
}

QString PartyDuelView::cardText() const
{
    if (engine_->spinCount() == 0)
        return l10n::toQString(texts().hudSpin());
    return QString::fromStdString(engine_->promptText(texts().localeName().starts_with("zh")));
}

QStringList PartyDuelView::allCardTexts() const
{
    QStringList all { l10n::toQString(texts().hudSpin()) };
    const bool chinese = texts().localeName().starts_with("zh");
    for (const std::string& prompt : chinese ? chineseWheelPrompts() : engine_->config().prompts)
        all << QString::fromStdString(prompt);
    return all;
}

double PartyDuelView::cardHeight(double textWidth) const
{
    // The card is as tall as the longest text it may show, so the board keeps its size from one spin to the
    // next and a spin repaints only the card and the button; the measure is kept for the width.
    if (cardHeight_.first != textWidth) {
        const QFontMetricsF metrics(wheelCardFont());
        const auto heightOf = [&](const QString& text) {
            return metrics.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::AlignCenter | Qt::TextWordWrap, text).height();
        };
        double tallest = 0;
        for (const QString& text : allCardTexts())
            tallest = std::max(tallest, heightOf(text));
        cardHeight_ = { textWidth, std::max(90.0, tallest + 2 * cardPad) };
    }
    return cardHeight_.second;
}

QRectF PartyDuelView::boardRect() const
{
    const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12 - boardShadow);
    if (duel()) {
        const double w = std::min(460.0, area.width()), h = std::min(540.0, area.height());
        return QRectF(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
    }
    const double w = std::min(420.0, area.width());
    const BoardStyle style = wheelStyle(config_);
    // The card's height depends on the width only, so it is measured on a board of the final width.
    const QRectF probe(area.center().x() - w / 2, area.top(), w, 100);
    const double card = cardHeight(std::max(40.0, cartoonBoardContent(probe, style).width() - 2 * cardPad));
    const double h = style.padding.top() + iconBlock + wheelGap + card + wheelGap
        + familyButtonSize({ spinLabel(), config_.icon, {} }).height() + style.padding.bottom();
    return QRectF(area.center().x() - w / 2, area.top() + std::max(0.0, (area.height() - h) / 2), w, h);
}

QRectF PartyDuelView::padRect(int player) const
{
    const QRectF inner = cartoonBoardContent(boardRect(), duelStyle);
    const double h = (inner.height() - scoreBand) / 2;
    return player == 2 ? QRectF(inner.left(), inner.top(), inner.width(), h)
                       : QRectF(inner.left(), inner.bottom() - h, inner.width(), h);
}

QRectF PartyDuelView::padReach(int player) const { return padRect(player).adjusted(-2, -2, 2, 2); }

QRectF PartyDuelView::scoreBandRect() const
{
    const QRectF inner = cartoonBoardContent(boardRect(), duelStyle);
    return QRectF(inner.left(), padRect(2).bottom(), inner.width(), scoreBand);
}

void PartyDuelView::resizeEvent(QResizeEvent*)
{
    // Started where the pointer pressed, a score burst would cover the pad just tapped, and started by a key
    // (a third of the way down the stage) the top pad: it pops in the band between them.
    if (duel())
        setViewScoreBurstAt(this, QPointF(scoreBandRect().center().x(), scoreBandRect().top() + scoreBurstDrop));
}

QRectF PartyDuelView::iconRect() const
{
    const QRectF inner = cartoonBoardContent(boardRect(), wheelStyle(config_));
    return QRectF(inner.center().x() - iconBlock / 2, inner.top(), iconBlock, iconBlock);
}

QRectF PartyDuelView::cardRect() const
{
    const QRectF inner = cartoonBoardContent(boardRect(), wheelStyle(config_));
    return QRectF(inner.left(), iconRect().bottom() + wheelGap, inner.width(), cardHeight(std::max(40.0, inner.width() - 2 * cardPad)));
}

QRectF PartyDuelView::cardReach(const QRectF& card) { return keptPartBounds(card); }

QRectF PartyDuelView::cardTextBox(const QRectF& card) { return card.adjusted(cardPad, cardPad, -cardPad, -cardPad - 4); }

QRectF PartyDuelView::spinRect() const
{
    const QSizeF size = familyButtonSize({ spinLabel(), config_.icon, {} });
    const QRectF card = cardRect();
    return QRectF(card.center().x() - size.width() / 2, card.bottom() + wheelGap, size.width(), size.height());
}

bool PartyDuelView::tapTargetAt(QPointF point) const
{
    return duel() ? padRect(1).contains(point) || padRect(2).contains(point) : spinRect().contains(point);
}

void PartyDuelView::tap(int player)
{
    PartyDuelEngine& e = *engine_;
    player == 1 ? e.tapP1() : e.tapP2();
    // The running score is what a finish now would report (player 1's count times 20): counting both players'
    // taps would run it past the final score of a lost duel, and the frame's best would show a score never
    // reached.
    // The end check runs after every tap, counted or not; the session keeps only the first finish.
    session().updateScore(e.p1Points() * 20);
    if (e.winner() != 0)
        session().finish(e.p1Points() * 20, e.winner() == 1 ? GameSessionStatus::won : GameSessionStatus::lost);
    // Only the tapped pad's count changed.
    update(padReach(player).toAlignedRect());
}

void PartyDuelView::spin()
{
    // The card's text and the button: the card around the text stays as it was.
    const auto parts = [this] {
        const QRectF card = cardRect();
        const QRectF text = WheelCardTexts::textReach(cardTextBox(card), cardReach(card), cardText());
        return QRegion(paintedBox(text)) + keptPartReach(spinRect());
    };
    const QRectF board = boardRect();
    const QRegion before = parts();
    engine_->spinParty();
    // A prompt of as many lines as the last leaves the board as it stands: only the card and the button change.
    report(engine_->p1Points(), Result::none, boardRect() == board ? before + parts() : QRegion(rect()));
}

void PartyDuelView::keyPressEvent(QKeyEvent* event)
{
    // Two players share the keyboard: the bottom pad answers W/A/S/D and Space, the top pad the arrows, L and
    // Enter. The wheel is spun by Space or Enter.
    const int player = duel() ? duelPlayerOfKey(event->key()) : GameInputAdapter::isActKey(event->key()) ? 1 : 0;
    if (player == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key counts once: each tap of the race is a press of its own.
    if (event->isAutoRepeat() || !isPlaying())
        return;
    duel() ? tap(player) : spin();
}

void PartyDuelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isPlaying())
        return;
    if (!duel()) {
        if (spinRect().contains(event->position()))
            spin();
        return;
    }
    for (const int player : { 1, 2 })
        if (padRect(player).contains(event->position()))
            tap(player);
}

void PartyDuelView::paintPad(QPainter& painter, int player) const
{
    const QRectF pad = padRect(player);
    painter.save();
    // Player 2's pad reads the right way from the far side of the screen.
    painter.translate(pad.center());
    if (player == 2)
        painter.rotate(180);
    const QRectF face(-pad.width() / 2, -pad.height() / 2, pad.width(), pad.height() - padDepth);
    paintCartoonBlock(painter, face, { argb(player == 1 ? config_.p1Color : config_.p2Color), 20, padDepth, 2.2 });
    const QString label = padLabel(player);
    const QString hint = player == 1 ? QStringLiteral("[A]") : QStringLiteral("[L]");
    const double labelHeight = QFontMetricsF(padFont()).height();
    const QFontMetricsF chipMetrics(chipFont());
    const QSizeF chip(textWidth(chipFont(), hint) + 22, chipMetrics.height() + 8);
    const double icon = std::min(38.0, std::max(16.0, face.height() - labelHeight - chip.height() - 24));
    const double total = icon + 6 + labelHeight + 6 + chip.height();
    double y = face.center().y() - total / 2;
    paintFamilySymbol(painter, QRectF(-icon / 2, y, icon, icon), config_.icon, Qt::white);
    y += icon + 6;
    painter.setFont(padFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(face.left(), y, face.width(), labelHeight), Qt::AlignCenter, label);
    y += labelHeight + 6;
    const QRectF chipBox(-chip.width() / 2, y, chip.width(), chip.height());
    paintCartoonBlock(painter, chipBox, { argb(0xFFFACC15), chipBox.height() / 2, 0, 1.8 });
    painter.setFont(chipFont());
    painter.setPen(argb(0xFF0F172A));
    painter.drawText(chipBox, Qt::AlignCenter, hint);
    painter.restore();
}

void PartyDuelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (duel()) {
        // The board stands still and each pad is a picture per count, so a tap makes one pad's picture again.
        const QRectF board = boardRect();
        still_.paint(painter, cartoonBoardBounds(board), qHashMulti(0, isDark()),
            [&](QPainter& p) { paintCartoonBoard(p, board, duelStyle, isDark()); });
        for (const int player : { 2, 1 })
            drawKeptPicture(painter,
                QStringLiteral("party_duel_pad:%1:%2:%3:%4")
                    .arg(player)
                    .arg(padLabel(player))
                    .arg(player == 1 ? config_.p1Color : config_.p2Color)
                    .arg(QString::fromStdString(config_.icon)),
                padReach(player), [&](QPainter& p) { paintPad(p, player); });
        return;
    }
    // The wheel's board, icon, card and button are pictures too, so a spin repaints a copy of the card's text
    // and of the button, and a whole repaint a few copies.
    const QRectF board = boardRect();
    const QRectF still = cartoonBoardBounds(board);
    // The card's face is opaque: the board under it would only be painted over.
    const QRectF face = cardRect().adjusted(0, 0, 0, -4);
    const auto within = [](const QRectF& r) {
        const QPoint topLeft(int(std::ceil(r.left())), int(std::ceil(r.top())));
        return QRect(topLeft, QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    };
    painter.save();
    painter.setClipRegion(QRegion(still.toAlignedRect()) - within(face.adjusted(cardRadius, 2, -cardRadius, -2))
            - within(face.adjusted(2, cardRadius, -2, -cardRadius)),
        Qt::IntersectClip);
    still_.paint(painter, still, qHashMulti(1, isDark()), [&](QPainter& p) { paintCartoonBoard(p, board, wheelStyle(config_), isDark()); });
    painter.restore();
    const QRectF icon = iconRect();
    drawKeptPicture(painter, QStringLiteral("party-wheel-icon|%1|%2").arg(config_.p1Color).arg(QString::fromStdString(config_.icon)),
        keptPartBounds(icon),
        [&](QPainter& p) { paintIconBlock(p, icon, argb(config_.p1Color), 4, 2.2, config_.icon, 48); });
    const QRectF card = cardRect();
    cardTexts_.paint(
        painter, cardReach(card), [&](QPainter& p) { paintCartoonBlock(p, card.adjusted(0, 0, 0, -4), { Qt::white, cardRadius, 4, 2 }); },
        cardTextBox(card), cardText(), allCardTexts());
    drawKeptFamilyButton(painter, spinRect(), { spinLabel(), config_.icon, argb(config_.p1Color) },
        layoutDirection() == Qt::RightToLeft);
}

} // namespace tavlorin::families
