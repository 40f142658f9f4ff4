// Renders every painter and control of the drawing kit to PNG sheets, light and dark, for review, or with
// --games every game of the catalogue in the real frame:
//   tavlorin_gallery <output folder> [--games [game id ...]]
// TAVLORIN_GALLERY_LOCALE (a locale code such as de or ar) pictures the games in that language.
#include "game_pictures.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/frame_glyphs.h"
#include "shared/rendering/playing_card.h"
#include "shared/widgets/card_table.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/frame_controls.h"
#include "shared/stage/game_3d_stage.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include <cstdio>

namespace {

using namespace tavlorin;

// A stand-in icon (the application's icon set is not part of the kit): a five-pointed star.
QIcon starIcon()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // The ten vertices alternate between outer radius 22 (even k) and inner radius 9 (odd k)
    // around the pixmap's centre (24, 24), starting straight up.
    for (int k = 0; k < 10; ++k) {
        const double a = k * M_PI / 5 - M_PI / 2, r = k % 2 ? 9 : 22;
        const QPointF v(24 + r * std::cos(a), 24 + r * std::sin(a));
        k ? star.lineTo(v) : star.moveTo(v);
    }
    p.fillPath(star, Qt::black);
    return QIcon(pixmap);
}

// The background colour of every sheet; the stage sheet also uses it to fill the image before
// rendering.
QColor pageColor(bool dark) { return QColor::fromRgba(dark ? 0xFF0B1120 : 0xFFF0F6FF); }

// Writes name_light.png or name_dark.png into the folder; a failed write is only reported on
// stderr and does not change the exit code.
void save(const QImage& image, const QString& folder, const QString& name, bool dark)
{
    const QString path = QDir(folder).filePath(name + (dark ? "_dark.png" : "_light.png"));
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Paints directly onto an 1100 × 760 image with no widgets, exercising each painter with ordinary
// and extreme arguments.
QImage paintersSheet(bool dark)
{
    QImage image(1100, 760, QImage::Format_ARGB32_Premultiplied);
    image.fill(pageColor(dark));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = QColor::fromRgba(0xFF38BDF8);
    Cartoon3D::drawSphere(p, { 70, 70 }, blue, 40);
    SphereOptions ball;
    ball.pattern = SpherePattern::basketball;
    Cartoon3D::drawSphere(p, { 170, 70 }, QColor::fromRgba(0xFFF97316), 40, ball);
    ball.pattern = SpherePattern::soccer;
    Cartoon3D::drawSphere(p, { 270, 70 }, Qt::white, 40, ball);
    SphereOptions small;
    small.shadowScale = 0.3;
    Cartoon3D::drawSphere(p, { 360, 70 }, Qt::black, 25, small);
    Cartoon3D::drawExtrudedBox(p, QRectF(420, 40, 110, 50), QColor::fromRgba(0xFF22C55E), 8, 12);
    // A 6 × 6 box and, on the next line, a corner radius of 999 on a 90 × 30 box push the box
    // painter to its limits.
    Cartoon3D::drawExtrudedBox(p, QRectF(550, 40, 6, 6), QColor::fromRgba(0xFFA855F7), 4, 2);
    Cartoon3D::drawExtrudedBox(p, QRectF(580, 40, 90, 30), Qt::white, 5, 999);
    Cartoon3D::drawStarburst(p, { 740, 70 }, 40);
    Cartoon3D::drawStarburst(p, { 840, 70 }, 40, 10);
    Cartoon3D::drawBullseyeTarget(p, { 980, 80 }, QColor::fromRgba(0xFFEF4444), 50);

    const QSizeF arena(250, 180);
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(30 + 270 * i, 160);
        // Each arena is clipped to its own 250 × 180 cell, so nothing it draws spills into the
        // neighbouring arena.
        p.setClipRect(QRectF(QPointF(0, 0), arena));
        // The three arenas differ in their last two arguments: i = 0 passes 0.4 and { false, false
        // }, i = 1 passes 0.4 and { true, false }, and i = 2 passes 0.0 and { false, true }.
        Cartoon3D::drawPerspectiveArena(p, arena, QColor::fromRgba(0xFF65A30D), QColor::fromRgba(0xFF84CC16),
            QColor::fromRgba(0xFFBAE6FD), QColor::fromRgba(0xFF38BDF8), i == 2 ? 0.0 : 0.4, { i == 1, i == 2 });
        p.restore();
    }
    Cartoon3D::drawBasketballHoop(p, { 920, 280 }, 90, 0);
    Cartoon3D::drawBasketballHoop(p, { 920, 420 }, 60, 1);

    const QColor glyph = dark ? QColor(Qt::white) : QColor::fromRgba(ink::frame);
    SpeakerGlyph { false, glyph }.paint(p, QRectF(30, 370, 60, 60));
    SpeakerGlyph { true, glyph }.paint(p, QRectF(110, 370, 60, 60));
    SpeakerGlyph { false, glyph }.paint(p, QRectF(190, 390, 20, 20));

    const DdzCard cards[] = { { 0, 14, 1 }, { 1, 10, 0 }, { 2, 12, 3 }, { 3, 3, 2 }, { 52, 16, 4 }, { 53, 17, 4 } };
    // Each card is drawn three times: once full size, with index 1, 2 or 3 turning on one of the
    // selected, previewed or hinted flags, then twice in compact form at smaller sizes with all
    // three flags cleared.
    for (int i = 0; i < 6; ++i) {
        PlayingCardFace face = cardFace(cards[i], i == 4);
        face.selected = i == 1;
        face.previewed = i == 2;
        face.hinted = i == 3;
        paintPlayingCard(p, QRectF(260 + 80 * i, 360, 62, 92), face);
        face.compact = true;
        face.selected = face.previewed = face.hinted = false;
        paintPlayingCard(p, QRectF(260 + 80 * i, 480, 46, 66), face);
        paintPlayingCard(p, QRectF(260 + 80 * i, 580, 34, 48), face);
    }
    return image;
}

// Callers keep only the returned background and delete it when done with a sheet.
QWidget* framed(QWidget* content, bool dark)
{
    auto* background = new CartoonPolkaBackground(content, dark);
    return background;
}

// Builds a throwaway widget page with an app bar above a grid of rows 0 to 4, shows it at 720 ×
// 640, grabs it to an image and deletes it.
QImage controlsSheet(bool dark)
{
    const QIcon icon = starIcon();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* actions = cartoonIconBtn({}, QStringLiteral("Settings"), { Qt::white, std::nullopt, icon, QColor::fromRgba(ink::frame) });
    column->addWidget(new CartoonAppBar(QStringLiteral("Tavlorin Arcade"), true, { actions }));

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(14);

    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(cartoonIconBtn({}, QStringLiteral("Exit"), { Qt::white, std::nullopt, icon, QColor::fromRgba(ink::frame) }));
    PressContent speaker { [dark](QPainter& p, const QRectF& r) { SpeakerGlyph { false, QColor::fromRgba(ink::frame) }.paint(p, r); },
        QSizeF(20, 20) };
    frameRow->addWidget(cartoonIconBtn({}, QStringLiteral("Sound"), { QColor::fromRgba(0xFFBAE6FD), speaker, {}, {} }));
    PressSurfaceStyle chip;
    chip.color = QColor::fromRgba(0xFFFACC15);
    chip.insets = QMarginsF(12, 5, 12, 5);
    frameRow->addWidget(new CartoonPressSurface(PressContent::text(QStringLiteral("Lv 3"), cartoonFont(13, QFont::Black), QColor::fromRgba(ink::frame)), chip));
    PressSurfaceStyle guide;
    guide.color = QColor::fromRgba(0xFFF97316);
    guide.insets = QMarginsF(16, 8, 16, 8);
    frameRow->addWidget(new CartoonPressSurface(PressContent::text(QStringLiteral("Quick guide"), cartoonFont(14, QFont::Black), Qt::white), guide));
    frameRow->addStretch(1);
    // Rows 0, 1, 3 and 4 span both grid columns; row 2 puts the two boards side by side.
    grid->addLayout(frameRow, 0, 0, 1, 2);

    auto* pills = new QHBoxLayout;
    const std::tuple<QString, QString, QRgb, bool> metrics[] = { { QStringLiteral("Score"), QStringLiteral("1250"), 0xFFF97316, true },
        { QStringLiteral("Best"), QStringLiteral("9800"), 0xFFFACC15, true }, { QStringLiteral("Time"), formatDuration(75), 0xFF38BDF8, false } };
    // Each tuple gives a pill's label, value, colour and whether it animates.
    for (const auto& [label, value, color, animate] : metrics) {
        auto* pill = new MetricPill(label, value, QColor::fromRgba(color), icon, animate);
        pill->setDark(dark);
        pills->addWidget(pill, 1);
    }
    grid->addLayout(pills, 1, 0, 1, 2);

    auto* blocks = new QWidget;
    auto* blockGrid = new QGridLayout(blocks);
    const QRgb blockColors[] = { 0xFFEF4444, 0xFFF97316, 0xFFFACC15, 0xFF22C55E, 0xFF38BDF8, 0xFFFEFEFE };
    for (int i = 0; i < 6; ++i) {
        // The six block labels are the powers of two from 2 to 64, since 1 << (i + 1) runs over 2,
        // 4, 8, 16, 32 and 64.
        auto* label = new QLabel(QString::number(1 << (i + 1)));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(cartoonFont(18, QFont::Black));
        label->setFixedSize(48, 44);
        // Dividing by 3 and taking the remainder lays the six blocks out as two rows of three.
        blockGrid->addWidget(new CartoonBlock3D({ QColor::fromRgba(blockColors[i]), 12, 3.5, 1.8 }, label), i / 3, i % 3);
    }
    grid->addWidget(new CartoonBoard3D(blocks, {}, dark), 2, 0);
    auto* woodBoard = new QLabel;
    woodBoard->setFixedSize(160, 120);
    grid->addWidget(new CartoonBoard3D(woodBoard, { QColor::fromRgba(0xFF78350F), Qt::white, { 8, 8, 8, 8 }, 24 }, dark), 2, 1);

    auto* surfaces = new QHBoxLayout;
    // Text on a coloured surface stays dark; on the theme's own surface it follows the theme.
    auto text = [dark](const char* t, bool themed = false) {
        auto* label = new QLabel(QString::fromUtf8(t));
        label->setFont(cartoonFont(13, QFont::Black));
        label->setStyleSheet(dark && themed ? "color: white" : "color: #0F172A");
        return label;
    };
    SurfaceStyle yellow;
    yellow.color = QColor::fromRgba(0xFFFEF9C3);
    surfaces->addWidget(new CartoonSurface(text("Tip: sweep to select"), yellow, dark));
    SurfaceStyle plain;
    surfaces->addWidget(new CartoonSurface(text("Default", true), plain, dark));
    SurfaceStyle flat;
    flat.depth = 0;
    flat.radius = 20;
    surfaces->addWidget(new CartoonSurface(text("Flat", true), flat, dark));
    SurfaceStyle gradient;
    QLinearGradient g(0, 0, 1, 0);
    g.setColorAt(0, QColor::fromRgba(0xFFFACC15));
    g.setColorAt(1, QColor::fromRgba(0xFFF97316));
    gradient.gradient = g;
    surfaces->addWidget(new CartoonSurface(text("Gradient"), gradient, dark));
    surfaces->addStretch(1);
    grid->addLayout(surfaces, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new CartoonPillButton(QStringLiteral("Play"), {}));
    CartoonPillButton::Options withIcon;
    withIcon.icon = icon;
    withIcon.color = QColor::fromRgba(0xFF22C55E);
    withIcon.foregroundColor = Qt::white;
    buttons->addWidget(new CartoonPillButton(QStringLiteral("Daily"), {}, withIcon));
    CartoonPillButton::Options compact;
    compact.compact = true;
    compact.color = QColor::fromRgba(0xFFBAE6FD);
    buttons->addWidget(new CartoonPillButton(QStringLiteral("Hint"), {}, compact));
    buttons->addWidget(new CartoonDPad3D({}, {}, {}, {}));
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Giving the empty row 5 all the spare height keeps rows 0 to 4 packed at the top.
    grid->setRowStretch(5, 1);

    column->addWidget(framed(body, dark), 1);
    // The page is sized and shown before the grab so its layouts have placed every child.
    page->resize(720, 640);
    page->show();
    QImage image = page->grab().toImage();
    // Deleting the page also frees every widget placed in its layouts, since Qt parents them to
    // the page.
    delete page;
    return image;
}

// Lays out two player seats around a played stack, two hint banners and the player's own hand,
// places them on a card table inside the polka background and grabs an 820 × 560 image.
QImage cardsSheet(bool dark)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* seats = new QHBoxLayout;
    seats->addWidget(new CartoonPlayerAvatar({ QStringLiteral("Mira"), QStringLiteral("AI"), 2, true, true, 5, false }));
    seats->addStretch(1);
    // The stack receives !dark, so this flag differs between the light and dark sheets.
    seats->addWidget(new PlayedCards3DStack({ { 20, 8, 0 }, { 21, 8, 1 }, { 22, 8, 2 }, { 52, 16, 4 }, { 53, 17, 4 } }, !dark,
        QStringLiteral("Triple with two")));
    seats->addStretch(1);
    seats->addWidget(new CartoonPlayerAvatar({ QStringLiteral("Tao"), QStringLiteral("AI"), 13, false, false, -4, false }));
    column->addLayout(seats);
    column->addWidget(new CardRuleHintBanner(QStringLiteral("Pick a pair or better"), false));
    column->addWidget(new CardRuleHintBanner(QStringLiteral("That play does not beat the table"), true));
    column->addStretch(1);
    column->addWidget(new CartoonPlayerAvatar({ QStringLiteral("You"), QStringLiteral("Farmer"), 17, false, false, 0, true }), 0,
        Qt::AlignLeft);
    auto* hand = new OverlappingCardHand;
    std::vector<DdzCard> cards;
    // The hand holds thirteen cards with ids 0 to 12 plus two with ids 52 and 53, and ids 4 and 5
    // are selected while 9 and 10 are hinted.
    for (int i = 0; i < 13; ++i)
        cards.push_back({ i, 3 + i, i % 4 });
    cards.push_back({ 52, 16, 4 });
    cards.push_back({ 53, 17, 4 });
    hand->setCards(cards);
    hand->setSelectedIds({ 4, 5 });
    hand->setHintIds({ 9, 10 });
    // Only the dark sheet switches the hand to Chinese labels, so the two sheets together show
    // both label sets.
    hand->setUseChineseLabels(dark);
    column->addWidget(hand);
    auto* table = new CardTable3D(content);
    auto* page = framed(table, dark);
    page->resize(820, 560);
    page->show();
    QImage image = page->grab().toImage();
    delete page;
    return image;
}

// Drives a 3D stage with a manual clock, so the captured frame depends only on the fixed sequence
// of clock steps and events below.
QImage stageSheet(bool dark)
{
    // The clock is static, so it outlives the stage deleted at the end, and the dark call
    // continues from the time the light call reached.
    static ManualClock clock;
    auto* stage = new Game3DStage;
    // The clock is attached before start() runs.
    stage->setClock(clock);
    auto* view = new QLabel;
    auto* board = new CartoonBoard3D(view, {}, dark);
    stage->setChild(framed(board, dark));
    stage->resize(640, 420);
    stage->show();
    stage->start({});
    // After the first 160 ms the stage gets a pointer press and two session updates, then eight
    // frames of 16 ms each, 128 ms more, before the capture.
    clock.advance(160); // part-way into the entrance: tilted back and growing
    stage->director().pointerDown({ 500, 330 });
    stage->onSessionChanged({ 120, 0, 1, false });
    stage->onSessionChanged({ 120, 0, 1, true });
    for (int i = 0; i < 8; ++i) {
        clock.advance(16);
        stage->advanceFrame();
    }
    // The image is filled with the page colour first, so areas the stage leaves unpainted match
    // the other sheets.
    QImage image(stage->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(pageColor(dark));
    static_cast<QWidget*>(stage)->render(&image);
    delete stage;
    return image;
}

} // namespace

// With no arguments the sheets go to the current folder, and the folder is created if needed.
int main(int argc, char** argv)
{
    // Qt's offscreen platform is used unless one is already set, so the tool can run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // The arguments after the folder decide the mode; with --games, the rest are passed on as game
    // ids and their result becomes the exit code.
    const QStringList rest = app.arguments().mid(2);
    if (!rest.isEmpty() && rest.front() == QLatin1String("--games"))
        return writeGamePictures(folder, rest.mid(1));
    // Every sheet is rendered light first and then dark, which matters for the stage sheet's
    // shared static clock.
    for (bool dark : { false, true }) {
        save(paintersSheet(dark), folder, QStringLiteral("painters"), dark);
        save(controlsSheet(dark), folder, QStringLiteral("controls"), dark);
        save(cardsSheet(dark), folder, QStringLiteral("cards"), dark);
        save(stageSheet(dark), folder, QStringLiteral("stage"), dark);
    }
    return 0;
}
