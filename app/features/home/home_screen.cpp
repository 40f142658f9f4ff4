// The home branch.
#include "features/home/home_screen.h"

#include "core/providers/app_container.h"
#include "core/random/seeded_random.h"
#include "core/router/app_location.h"
#include "shared/icons/brand_logo.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavlorin {

// ---- lists -------------------------------------------------------------------------------------------

std::vector<GameModulePtr> featuredGames(const std::vector<GameModulePtr>& all, const QHash<QString, GameStat>& stats, QDate today)
{
    // Splits the games into those played at least once, kept with their statistics, and the rest;
    // a game with no statistics entry counts as unplayed.
    std::vector<std::pair<GameModulePtr, GameStat>> played;
    std::vector<GameModulePtr> rest;
    for (const GameModulePtr& module : all) {
        const auto it = stats.constFind(module->metadata().id);
        if (it != stats.cend() && it->playCount > 0)
            played.emplace_back(module, *it);
        else
            rest.push_back(module);
    }
    // Most played first; equal play counts go by best score, highest first, and the stable sort
    // keeps registry order where both are equal.
    std::stable_sort(played.begin(), played.end(), [](const auto& a, const auto& b) {
        if (a.second.playCount != b.second.playCount)
            return a.second.playCount > b.second.playCount;
        return a.second.bestScore > b.second.bestScore;
    });
    // The seed packs the date as year·10000 + month·100 + day, so the order of unplayed games
    // stays the same all day and changes the next day.
    SeededRandom random(std::uint64_t(today.year() * 10000 + today.month() * 100 + today.day()));
    random.shuffle(rest);
    std::vector<GameModulePtr> featured;
    for (const auto& entry : played)
        featured.push_back(entry.first);
    // Played games always come before unplayed ones in the result.
    featured.insert(featured.end(), rest.begin(), rest.end());
    // At most 16 games; with 20 played games only the top 16 by play count appear and no unplayed
    // game does.
    if (featured.size() > 16)
        featured.resize(16);
    return featured;
}

// Keeps the games whose category is in the set, in registry order.
std::vector<GameModulePtr> gamesOfCategories(const std::vector<GameModulePtr>& all, const std::set<GameCategory>& categories)
{
    std::vector<GameModulePtr> matching;
    for (const GameModulePtr& module : all)
        if (categories.count(module->metadata().category))
            matching.push_back(module);
    // When nothing matches, the whole list is returned, so a random launch by categories still has
    // candidates whenever the registry has any game.
    return matching.empty() ? all : matching;
}

namespace {

    // Adapts a QTimer to the PeriodicTimer interface; each timeout calls onTimeout only when it
    // has been set.
    class QtPeriodicTimer : public PeriodicTimer {
    public:
        QtPeriodicTimer()
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                if (onTimeout)
                    onTimeout();
            });
        }
        void start(int intervalMs) override { timer_.start(intervalMs); }
        void stop() override { timer_.stop(); }

    private:
        QTimer timer_;
    };

    constexpr QRgb kYellow = 0xFFFACC15;

    // One banner: its gradient panel, decoration, badge, texts, two buttons and, on wide screens, the logo.
    class HeroSlideWidget : public QWidget {
    public:
        // The buttons call through slide_'s callbacks instead of copies, so setActions can swap
        // the actions later without rebuilding the buttons.
        HeroSlideWidget(const HeroBannerSlide& slide, bool dark, QWidget* parent)
            : QWidget(parent)
            , slide_(slide)
            , dark_(dark)
        {
            CartoonPillButton::Options main { .icon = QIcon(materialIcon(slide.primaryIcon, 18, Qt::black, 2.0)) };
            primary_ = new CartoonPillButton(slide.primaryLabel, [this] {
                if (slide_.onPrimary)
                    slide_.onPrimary();
            }, main, this);
            // The secondary button's colours are fixed here by the dark flag, which is why shows
            // also compares the theme.
            CartoonPillButton::Options second;
            second.color = QColor::fromRgba(dark ? 0xFF1E293B : 0xFFFFFFFF);
            second.foregroundColor = QColor::fromRgba(dark ? 0xFFF1F5F9 : ink::frame);
            secondary_ = new CartoonPillButton(slide.secondaryLabel, [this] {
                if (slide_.onSecondary)
                    slide_.onSecondary();
            }, second, this);
        }

        // Whether the page shows `slide` as it is: then only its actions need replacing.
        bool shows(const HeroBannerSlide& slide, bool dark) const
        {
            const HeroBannerSlide& s = slide_;
            // Every visible field is compared, but not the onPrimary or onSecondary callbacks,
            // which cannot be compared; setActions copies those over.
            return dark == dark_ && s.badge == slide.badge && s.badgeColor == slide.badgeColor && s.title == slide.title
                && s.subtitle == slide.subtitle && s.primaryLabel == slide.primaryLabel && s.primaryIcon == slide.primaryIcon
                && s.secondaryLabel == slide.secondaryLabel && s.gradient == slide.gradient && s.decorIcon == slide.decorIcon
                && s.showLogo == slide.showLogo;
        }
        // Replaces only the callbacks; the buttons keep calling through slide_, so the next tap
        // uses the new ones.
        void setActions(const HeroBannerSlide& slide)
        {
            slide_.onPrimary = slide.onPrimary;
            slide_.onSecondary = slide.onSecondary;
        }

    protected:
        // Laid out left to right, then mirrored across the slide for a language written right to left.
        QRect placed(const QRect& rect) const
        {
            // QRect's right() is left + width − 1, hence the extra −1: on a 400-wide slide a rect
            // at x 20, 100 wide has right 119 and moves to x 280, ending 20 pixels from the right
            // edge.
            return layoutDirection() == Qt::RightToLeft ? QRect(width() - rect.right() - 1, rect.top(), rect.width(), rect.height()) : rect;
        }
        QRectF placed(const QRectF& rect) const
        {
            // QRectF's right() is left + width, so the same rect gives 400 − 120 = 280 with no
            // correction.
            return layoutDirection() == Qt::RightToLeft ? QRectF(width() - rect.right(), rect.top(), rect.width(), rect.height()) : rect;
        }

        // The buttons are placed by hand rather than by a layout, so each resize places them
        // again.
        void resizeEvent(QResizeEvent*) override { placeButtons(); }

        void changeEvent(QEvent* event) override
        {
            QWidget::changeEvent(event);
            // A direction change mirrors the button positions through placed().
            if (event->type() == QEvent::LayoutDirectionChange)
                placeButtons();
        }

        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Spelled out: a painter on a grab's pixmap does not take the widget's direction, and the texts'
            // punctuation and mixed runs order by it.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            p.setLayoutDirection(layoutDirection());
            // AlignAbsolute keeps Right and Left literal, so the painter's own direction cannot
            // flip the already chosen side again.
            const Qt::Alignment leading = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
            // The bottom four pixels are left free below the panel, matching the depth of 4 given
            // to paintCartoonShape.
            const QRectF panel(0, 0, width(), height() - 4);
            QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
            // The three gradient colours sit at positions 0, 0.5 and 1 along the diagonal.
            for (int i = 0; i < 3; ++i)
                gradient.setColorAt(i / 2.0, QColor::fromRgba(slide_.gradient[std::size_t(i)]));
            paintCartoonShape(p, { panel, 24, gradient, 2.4, QColor::fromRgba(ink::frame), 4, QColor::fromRgba(ink::frame) });

            p.save();
            // The decoration is clipped to the panel's inside, two pixels in, so the rotated icon
            // never covers the outline.
            p.setClipPath(roundedRectPath(panel.adjusted(2, 2, -2, -2), 22));
            // The origin moves 70 pixels in from the trailing edge and 40 down, and the 140-pixel
            // icon is drawn centred on it, tilted towards the page.
            p.translate(rtl ? panel.left() + 70 : panel.right() - 70, panel.top() + 40);
            p.rotate(rtl ? 14 : -14);
            paintMaterialIcon(p, QRectF(-70, -70, 140, 140), slide_.decorIcon, QColor(255, 255, 255, 46));
            p.restore();

            // The logo shows only on slides that ask for it and only at widths of 560 pixels or
            // more.
            const bool logo = slide_.showLogo && width() >= 560;
            // The right limit for the texts leaves room for the logo: on a 600-wide slide it is
            // 600 − 20 − 84 − 16 = 480, so titles get 460 pixels.
            const double right = logo ? panel.right() - 20 - 84 - 16 : panel.right() - 20;
            const QFont badgeFont = cartoonFont(12, QFont::Black);
            const QFontMetricsF badgeMetrics(badgeFont);
            // The badge text is elided to right − 40, and its pill adds 20, so the badge starting
            // at x 20 ends no further than right.
            const QString badge = badgeMetrics.elidedText(slide_.badge, Qt::ElideRight, right - 20 - 20);
            const QRectF badgeRect = placed(QRectF(20, 16, badgeMetrics.horizontalAdvance(badge) + 20, 26));
            paintCartoonShape(p, { badgeRect, pillRadius, QColor::fromRgba(slide_.badgeColor), 1.8, QColor::fromRgba(ink::frame), 0, QColor() });
            p.setFont(badgeFont);
            p.setPen(QColor::fromRgba(ink::frame));
            p.drawText(badgeRect, Qt::AlignCenter, badge);

            const QFont titleFont = cartoonFont(22, QFont::Black);
            p.setFont(titleFont);
            p.setPen(Qt::white);
            // The title at y 50 and the subtitle at y 84 are elided to one line each, on the
            // leading side set above.
            p.drawText(placed(QRectF(20, 50, right - 20, 32)), leading,
                QFontMetricsF(titleFont).elidedText(slide_.title, Qt::ElideRight, right - 20));
            const QFont subFont = cartoonFont(13.5, QFont::DemiBold);
            p.setFont(subFont);
            p.setPen(QColor(255, 255, 255, 235));
            p.drawText(placed(QRectF(20, 84, right - 20, 22)), leading,
                QFontMetricsF(subFont).elidedText(slide_.subtitle, Qt::ElideRight, right - 20));

            if (logo) {
                // The 84-pixel logo frame sits 20 pixels from the trailing edge, centred
                // vertically on the panel.
                const QRectF frame = placed(QRectF(panel.right() - 20 - 84, panel.center().y() - 42, 84, 84));
                paintCartoonShape(p, { frame, 20, QColor(Qt::white), 2.4, QColor::fromRgba(ink::frame), 3, QColor::fromRgba(ink::frame) });
                const QPixmap image = brandLogo();
                // A null logo leaves the white frame empty rather than skipping it.
                if (!image.isNull()) {
                    p.save();
                    const QRectF inner = frame.adjusted(4, 4, -4, -4);
                    p.setClipPath(roundedRectPath(inner, 16));
                    p.drawPixmap(inner, image, QRectF(image.rect()));
                    p.restore();
                }
            }
        }

    private:
        void placeButtons()
        {
            const QSize p = primary_->sizeHint(), s = secondary_->sizeHint();
            const int y = height() - 4 - 16 - p.height();
            // The primary button is narrowed so the secondary still fits: at width 360 with a
            // 60-wide secondary it gets at most 360 − 40 − 60 − 10 = 250.
            const QRect primary(20, y, std::min(p.width(), width() - 40 - s.width() - 10), p.height());
            // Positions are worked out left to right, then mirrored by placed() for right-to-left
            // pages.
            primary_->setGeometry(placed(primary));
            secondary_->setGeometry(placed(QRect(primary.right() + 10, y + (p.height() - s.height()) / 2, s.width(), s.height())));
        }

        HeroBannerSlide slide_;
        bool dark_;
        CartoonPillButton* primary_;
        CartoonPillButton* secondary_;
    };

    // The white, outlined square the daily game's icon sits in.
    class IconBox : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            // Draws the white, outlined square with 14-pixel corners over the whole box.
            paintCartoonShape(p, { QRectF(rect()), 14, QColor(Qt::white), 2, QColor::fromRgba(ink::frame) });
        }
    };

    // The daily card's content: the icon, the two lines and the play pill at the trailing end. Where the lines
    // would not keep a readable width beside the pill (a narrow window, a long language), the pill goes under
    // them, still at the trailing end, so the card never asks for more width than the page has.
    class DailyCardRow : public QWidget {
    public:
        // The icon sits in column 0, the two wrapped labels in column 1, which takes all the spare
        // width, and the pill goes into column 2 or under the texts.
        DailyCardRow(QWidget* icon, QLabel* line, QLabel* title, QWidget* pill)
            : icon_(icon)
            , line_(line)
            , title_(title)
            , pill_(pill)
        {
            grid_ = new QGridLayout(this);
            grid_->setContentsMargins(0, 0, 0, 0);
            grid_->setHorizontalSpacing(kGap);
            grid_->setVerticalSpacing(8);
            grid_->setColumnStretch(1, 1);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            for (QLabel* label : { line, title }) {
                label->setWordWrap(true);
                texts->addWidget(label);
            }
            grid_->addWidget(icon, 0, 0, Qt::AlignVCenter);
            grid_->addLayout(texts, 0, 1, Qt::AlignVCenter);
            // wide_ starts empty, so this first call always places the pill, in the wide
            // arrangement.
            placePill(true);
            alignTexts();
        }

        // The narrow arrangement's: the wide one is taken only where it fits.
        QSize minimumSizeHint() const override { return QSize(icon_->width() + kGap + 40, QWidget::minimumSizeHint().height()); }

    protected:
        // Each resize picks the arrangement anew from the width the wide one needs.
        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            placePill(width() >= wideWidth());
        }

        // A label aligns by its own text's direction; a game title in Latin letters on a right-to-left page
        // would stand at the far side of the card from the Arabic line above it.
        void changeEvent(QEvent* event) override
        {
            QWidget::changeEvent(event);
            if (event->type() == QEvent::LayoutDirectionChange)
                alignTexts();
        }

    private:
        static constexpr int kGap = 12;
        static constexpr int kReadableText = 170;

        // The texts count at most kReadableText: with a 56-pixel icon, 300-pixel texts and a
        // 90-pixel pill the wide arrangement needs 56 + 12 + 170 + 12 + 90 = 340, and longer texts
        // wrap instead of asking for more.
        int wideWidth() const
        {
            const int text = std::max(line_->fontMetrics().horizontalAdvance(line_->text()),
                title_->fontMetrics().horizontalAdvance(title_->text()));
            return icon_->width() + kGap + std::min(text, kReadableText) + kGap + pill_->sizeHint().width();
        }

        void alignTexts()
        {
            // Both labels take the page's side explicitly and absolutely, whatever direction their
            // own text has.
            const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            for (QLabel* label : { line_, title_ })
                label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | side);
        }

        void placePill(bool wide)
        {
            // Returning when nothing changed keeps resizes from moving the pill in the grid again
            // and again.
            if (wide == wide_)
                return;
            wide_ = wide;
            grid_->removeWidget(pill_);
            if (wide)
                grid_->addWidget(pill_, 0, 2, Qt::AlignVCenter);
            else
                grid_->addWidget(pill_, 1, 0, 1, 2, Qt::AlignTrailing);
        }

        QWidget* icon_;
        QLabel* line_;
        QLabel* title_;
        QWidget* pill_;
        QGridLayout* grid_;
        std::optional<bool> wide_;
    };

    // A section heading with no text yet; refresh sets its text and colour.
    QLabel* heading(QWidget* parent = nullptr)
    {
        QLabel* label = plainLabel(QString(), parent);
        label->setFont(cartoonFont(20, QFont::Black));
        label->setContentsMargins(16, 6, 16, 0);
        return label;
    }

} // namespace

// The timer used when the options supply none.
std::unique_ptr<PeriodicTimer> qtPeriodicTimer() { return std::make_unique<QtPeriodicTimer>(); }

// ---- carousel ----------------------------------------------------------------------------------------

HeroBannerCarousel::HeroBannerCarousel(std::unique_ptr<PeriodicTimer> timer, QWidget* parent)
    : QWidget(parent)
    , timer_(std::move(timer))
    , driver_(this, [this] { return turn_.isRunning(driver_.now()); }, [this] { placePages(); })
{
    // A fixed vertical policy with height-for-width makes layouts ask heightForWidth, which grows
    // with the page height at wide sizes.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The callback is set before the first start, so no tick can arrive without it.
    timer_->onTimeout = [this] { autoPlayTick(); };
    // With no slides yet this only stops the timer; setSlides starts it once there are two or
    // more.
    startAutoPlay();
}

// Pages are 212 pixels high from 560 pixels wide upwards and 206 below; heightForWidth adds the
// dot row under them.
int HeroBannerCarousel::pageHeight() const { return width() >= 560 ? 212 : 206; }

int HeroBannerCarousel::heightForWidth(int width) const { return (width >= 560 ? 212 : 206) + kDotsHeight; }

void HeroBannerCarousel::setSlides(std::vector<HeroBannerSlide> slides, bool dark)
{
    // The home screen refreshes whenever statistics or favourites change, mostly with the same slides: pages
    // that would look the same are kept (and the automatic turn keeps its time), only their actions change.
    const bool same = slides.size() == pages_.size() && std::equal(slides.begin(), slides.end(), pages_.begin(),
        [dark](const HeroBannerSlide& slide, QWidget* page) { return static_cast<HeroSlideWidget*>(page)->shows(slide, dark); });
    // Here dark_ and the pages stay as they are and the timer is not restarted, so an unchanged
    // refresh does not postpone the automatic turn.
    if (same) {
        for (std::size_t i = 0; i < pages_.size(); ++i)
            static_cast<HeroSlideWidget*>(pages_[i])->setActions(slides[i]);
        slides_ = std::move(slides);
        return;
    }
    // Otherwise every page is replaced by one made from the new slides in the new theme.
    for (QWidget* page : pages_)
        page->deleteLater();
    pages_.clear();
    slides_ = std::move(slides);
    dark_ = dark;
    for (const HeroBannerSlide& slide : slides_) {
        pages_.push_back(new HeroSlideWidget(slide, dark, this));
    }
    // The current index is pulled back into range: showing slide 4 of 5 when 3 arrive gives index
    // 2, and no slides gives 0.
    if (currentIndex_ >= int(slides_.size()))
        currentIndex_ = std::max(0, int(slides_.size()) - 1);
    // from_ and to_ jump to the current page only when no turn or drag is in progress; a running
    // one keeps its course.
    if (!turn_.isRunning(driver_.now()) && !dragPosition_)
        from_ = to_ = currentIndex_;
    placePages();
    startAutoPlay();
}

// During a drag the finger's position wins; otherwise the turn's progress is eased from from_
// towards to_, and to_ stands once the turn has ended.
double HeroBannerCarousel::position() const
{
    if (dragPosition_)
        return *dragPosition_;
    const double t = curves::easeOutCubic(turn_.value(driver_.now()));
    return turn_.isRunning(driver_.now()) ? from_ + (to_ - from_) * t : to_;
}

void HeroBannerCarousel::placePages()
{
    // Each page is offset by its distance from the current position in page widths: at position
    // 1.5, page 2 starts half a width to the right, left to right.
    const double at = position();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Right to left the next slide waits at the left and comes in from there.
        const double offset = layoutDirection() == Qt::RightToLeft ? at - double(i) : double(i) - at;
        const QRect place(int(std::lround(offset * width())), 0, width(), pageHeight());
        pages_[i]->setGeometry(place);
        // Pages out of sight stay hidden, so they are laid out (their buttons measured) when they come in,
        // not all of them for the first frame.
        pages_[i]->setVisible(place.intersects(rect()));
    }
    // The current page is settled only when nothing moves, so the dots and the timer change once a
    // turn or drag has ended.
    if (!turn_.isRunning(driver_.now()) && !dragPosition_)
        settle();
    update();
}

void HeroBannerCarousel::settle()
{
    // The resting position is rounded to a page index, and only a different index counts as a
    // change.
    const int index = int(std::lround(to_));
    if (index != currentIndex_)
        pageChanged(index);
}

void HeroBannerCarousel::pageChanged(int index)
{
    currentIndex_ = index;
    update();
    // A new page, however it came, postpones the next automatic turn by a full period.
    startAutoPlay();
}

// Stopping first means each call starts a full period again; a single slide or none never turns.
void HeroBannerCarousel::startAutoPlay()
{
    timer_->stop();
    if (slides_.size() > 1)
        timer_->start(kAutoPlayMs);
}

void HeroBannerCarousel::animateToPage(int index, int durationMs)
{
    if (slides_.empty())
        return;
    // Starting from the displayed position lets a turn begun mid-turn or after a drag continue
    // from where the pages are, without a jump.
    from_ = position();
    // The target is clamped into the slide range, so out-of-range indices land on the first or
    // last slide.
    to_ = std::clamp(index, 0, int(slides_.size()) - 1);
    turn_ = Tween(durationMs);
    turn_.start(driver_.now());
    driver_.kick();
    // With no duration the pages are placed at once, in this call.
    if (durationMs <= 0)
        placePages();
}

void HeroBannerCarousel::autoPlayTick()
{
    // A hidden carousel skips the turn but leaves the timer running, so turning resumes once it is
    // visible again.
    if (slides_.size() < 2 || !isVisible())
        return;
    // After the last slide the automatic turn wraps round to the first.
    animateToPage((currentIndex_ + 1) % int(slides_.size()), kAutoTurnMs);
}

QRectF HeroBannerCarousel::dotRect(int index) const
{
    // The current dot is 24 pixels wide, the others 9, with 6-pixel gaps, and the row is centred:
    // five dots with the first current total 24 + 4·15 = 84, so on a 400-wide carousel they start
    // at 158.
    double total = 0;
    for (int i = 0; i < slideCount(); ++i)
        total += (i == currentIndex_ ? 24 : 9) + (i ? 6 : 0);
    double x = (width() - total) / 2;
    // In that example dot 2 starts at 158 + (24 + 6) + (9 + 6) = 203.
    for (int i = 0; i < index; ++i)
        x += (i == currentIndex_ ? 24 : 9) + 6;
    const double w = index == currentIndex_ ? 24 : 9;
    // Right to left the position is mirrored, so dot 0 is at the right; the dots sit 10 pixels
    // below the pages.
    return QRectF(layoutDirection() == Qt::RightToLeft ? width() - x - w : x, pageHeight() + 10, w, 9);
}

void HeroBannerCarousel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < slideCount(); ++i) {
        const bool current = i == currentIndex_;
        // The current dot is yellow with a thicker outline; the others take a grey that follows
        // the theme.
        paintCartoonShape(p, { dotRect(i), pillRadius, QColor::fromRgba(current ? kYellow : (dark_ ? 0xFF475569 : 0xFFCBD5E1)),
                                 current ? 1.8 : 1.2, QColor::fromRgba(ink::frame), 0, QColor() });
    }
}

// A new size changes both the page offsets in pixels and the page height.
void HeroBannerCarousel::resizeEvent(QResizeEvent*) { placePages(); }

void HeroBannerCarousel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Right to left the pages lie in the opposite order, so they are placed again.
    if (event->type() == QEvent::LayoutDirectionChange)
        placePages();
}

double HeroBannerCarousel::pagesMoved(QPointF at) const
{
    // Dragging towards the reading direction's start brings the next slide (negative: forwards).
    const double dx = (at.x() - dragStart_.x()) / width();
    // The distance is in page widths; a quarter-width drag to the left gives −0.25 left to right
    // and +0.25 right to left.
    return layoutDirection() == Qt::RightToLeft ? -dx : dx;
}

void HeroBannerCarousel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < slideCount(); ++i) {
        // A dot, with 4 pixels of slack sideways and 6 up and down, takes the press first and
        // turns to its page instead of starting a drag.
        if (dotRect(i).adjusted(-4, -6, 4, 6).contains(event->position())) {
            animateToPage(i, kDotTurnMs);
            return;
        }
    }
    dragStart_ = event->position();
    dragFrom_ = position();
    // The drag starts from wherever the pages are, including mid-turn.
    dragPosition_ = dragFrom_;
}

void HeroBannerCarousel::mouseMoveEvent(QMouseEvent* event)
{
    // Moves outside a drag are ignored, and a zero width would divide by zero in pagesMoved.
    if (!dragPosition_ || width() <= 0)
        return;
    const double moved = pagesMoved(event->position());
    // From page 1 a quarter-width forward drag gives 1.25; the position never goes past the first
    // or last page.
    dragPosition_ = std::clamp(dragFrom_ - moved, 0.0, double(std::max(0, slideCount() - 1)));
    placePages();
}

void HeroBannerCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragPosition_)
        return;
    const double moved = width() > 0 ? pagesMoved(event->position()) : 0;
    const double at = *dragPosition_;
    dragPosition_.reset();
    // from_ and to_ are set to where the drag let go, before animateToPage takes the starting
    // point from position().
    from_ = to_ = at;
    int target = int(std::lround(at));
    // A drag beyond 0.15 of the width goes to the neighbour of the starting page: from 2, forward
    // gives ceil(2.01) = 3 and back gives floor(1.99) = 1; shorter drags round the position, so
    // 2.1 returns to 2.
    if (std::abs(moved) > 0.15)
        target = moved < 0 ? int(std::ceil(dragFrom_ + 0.01)) : int(std::floor(dragFrom_ - 0.01));
    // animateToPage clamps the target, so a flick past the last slide settles on it.
    animateToPage(target, 300);
}

// ---- screen ------------------------------------------------------------------------------------------

HomeScreen::HomeScreen(AppContainer& container, QWidget* parent)
    : HomeScreen(container, HomeScreenOptions {}, parent)
{
}

HomeScreen::HomeScreen(AppContainer& container, HomeScreenOptions options, QWidget* parent)
    : BranchScreen(container, parent)
    , options_(std::move(options))
{
    // Without a clock in the options the wall clock is used, so refresh always has one to call.
    if (!options_.now)
        options_.now = [] { return QDateTime::currentDateTime(); };
    // Each widget is made under its final parent: one made alone and moved under the styled window later
    // is polished twice, and the home screen is on the way to the first frame.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* dice = new CartoonPillButton(QStringLiteral("🎲"), [this] { launchRandom(); }, CartoonPillButton::Options { .compact = true });
    share_ = appBarIconButton(QStringLiteral("round/share"), QString(),
        [this] { openSharePoster(this, this->container(), sharePayload()); });
    bar_ = new CartoonAppBar(QString(), true, { dice, share_ }, nullptr, this);
    bar_->setLogo(brandLogo());
    page->addWidget(bar_);
    // Above the page, not in it: below the banners and the featured grid it would be out of sight, and the
    // tiles' missing best scores would read as nothing played.
    progressUnavailable_ = progressUnavailableLabel(this);
    // Margins align the notice with the page content below.
    progressUnavailable_->setContentsMargins(16, 10, 16, 0);
    page->addWidget(progressUnavailable_);

    // Only the page body scrolls; the app bar and the statistics notice stay at the top.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->addWidget(scroll_, 1);
    auto* body = new QWidget;
    scroll_->setWidget(body);
    makeTransparent(scroll_);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 16, 0, 16);
    column_->setSpacing(12);
    // A timer factory in the options replaces the QTimer-based one, giving the carousel a
    // controllable timer.
    carousel_ = new HeroBannerCarousel(options_.timer ? options_.timer() : qtPeriodicTimer(), body);
    auto* carouselRow = new QHBoxLayout;
    carouselRow->setContentsMargins(16, 0, 16, 0);
    carouselRow->addWidget(carousel_);
    column_->addLayout(carouselRow);
    dailyHolder_ = new QWidget(body);
    auto* dailyLayout = new QVBoxLayout(dailyHolder_);
    dailyLayout->setContentsMargins(16, 0, 16, 0);
    column_->addWidget(dailyHolder_);
    featuredHeading_ = heading(body);
    column_->addWidget(featuredHeading_);
    featured_ = new GameGrid(container, body);
    column_->addWidget(featured_);
    recentHeading_ = heading(body);
    column_->addWidget(recentHeading_);
    recentRow_ = new QScrollArea(body);
    recentRow_->setWidgetResizable(true);
    recentRow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    recentHolder_ = new QWidget;
    recentRow_->setWidget(recentHolder_);
    makeTransparent(recentRow_);
    auto* recentLayout = new QHBoxLayout(recentHolder_);
    recentLayout->setContentsMargins(16, 0, 16, 0);
    recentLayout->setSpacing(14);
    // The stretch stays last in the row; refresh inserts the cards before it.
    recentLayout->addStretch(1);
    // The row is as high as a 205-pixel card plus its horizontal scroll bar, so the bar never
    // covers a card.
    recentRow_->setFixedHeight(205 + recentRow_->horizontalScrollBar()->sizeHint().height());
    column_->addWidget(recentRow_);
    column_->addStretch(1);

    // The first call assembles the catalogue and announces it; taken before listening, it leaves one
    // refresh to build the screen instead of a second one nested inside the first.
    container.gameRegistry();
    connect(&container, &AppContainer::registryChanged, this, [this] { refresh(); });
    connect(&container, &AppContainer::liveDataChanged, this, &HomeScreen::liveDataChanged);
    refresh();
}

void HomeScreen::resizeEvent(QResizeEvent* event)
{
    BranchScreen::resizeEvent(event);
    // Before the scroll area has a width the screen's own width stands in, so the grid never lays
    // out for zero.
    featured_->setAvailableWidth(scroll_->width() > 0 ? scroll_->width() : width());
}

void HomeScreen::refresh()
{
    const l10n::AppLocalizations& t = uiTexts();
    registry_ = container().gameRegistry();
    // Without a registry the screen still builds, with empty lists and a count of 0.
    const std::vector<GameModulePtr> all = registry_ ? registry_->all() : std::vector<GameModulePtr> {};
    const QList<GameStat>& stats = container().allStats().value();
    const QHash<QString, GameStat> byId = statsById(stats);
    const QDateTime now = options_.now();

    bar_->setTitle(uiText(t.appTitle()));
    share_->setToolTip(shareSheetTitle());

    QStringList eligible;
    for (const GameModulePtr& module : all)
        if (module->metadata().isDailyEligible)
            eligible << module->metadata().id;
    // The daily game is chosen anew on each refresh, and stays empty when no registered game is
    // eligible.
    daily_.reset();
    dailyModule_.reset();
    if (!eligible.isEmpty()) {
        daily_ = container().dailyChallengeService().forDate(now, eligible);
        // The registry exists here, since eligible ids came from it; byId can still return null,
        // and buildDailyCard then hides the card.
        dailyModule_ = registry_->byId(daily_->gameId);
    }
    buildDailyCard(dailyModule_);

    // The slides are built after the daily game, since the second slide shows it.
    carousel_->setSlides(slides(), isDark());

    const QColor ink = isDark() ? QColor(Qt::white) : QColor::fromRgba(0xFF0F172A);
    featuredHeading_->setText(QStringLiteral("🔥 ") + uiText(t.homeFeatured()));
    setLabelColor(featuredHeading_, ink);
    featuredList_ = featuredGames(all, byId, now.date());
    QSet<QString> ids;
    for (const GameModulePtr& module : all)
        ids.insert(module->metadata().id);
    // Tiles for games no longer registered are released before the featured list is set.
    featured_->releaseTilesNotIn(ids);
    featured_->setGames(gridGames(featuredList_, byId));

    recentList_.clear();
    // Recent games follow the statistics list's order, and only those with a last-played time that
    // are still registered appear.
    for (const GameStat& stat : stats)
        if (stat.lastPlayedAt)
            if (GameModulePtr module = registry_ ? registry_->byId(stat.gameId) : nullptr)
                recentList_.push_back(module);
    recentHeading_->setText(QStringLiteral("🕹️ ") + uiText(t.homeRecentlyPlayed()));
    setLabelColor(recentHeading_, ink);
    showProgressUnavailable(progressUnavailable_, container(), ink);
    recentHeading_->setVisible(!recentList_.empty());
    recentRow_->setVisible(!recentList_.empty());
    auto* row = static_cast<QHBoxLayout*>(recentHolder_->layout());
    // Cards of unregistered games are deleted; the others leave the row and are hidden, staying
    // pooled for reuse even when no longer recent.
    for (auto it = recentPool_.begin(); it != recentPool_.end();) {
        if (!ids.contains(it.key())) {
            delete it.value();
            it = recentPool_.erase(it);
        } else {
            row->removeWidget(it.value());
            it.value()->hide();
            ++it;
        }
    }
    int index = 0;
    for (const GameModulePtr& module : recentList_) {
        const QString id = module->metadata().id;
        const auto stat = byId.constFind(id);
        const std::optional<qint64> best = stat == byId.cend() ? std::nullopt : std::optional<qint64>(stat->bestScore);
        // The reference creates a null entry for a new id, which the new card then fills.
        GameCard*& card = recentPool_[id];
        if (!card) {
            // A new card starts with its module and best score; pooled ones are updated in place
            // instead.
            card = new GameCard(container(), module, best, recentHolder_);
            card->setFixedSize(175, 205);
        } else {
            card->setModule(module);
            card->setBestScore(best);
        }
        // Inserting by index rebuilds the row in recent order, ahead of the trailing stretch.
        row->insertWidget(index++, card);
        card->show();
    }
}

QList<GameCard*> HomeScreen::recentTiles() const
{
    QList<GameCard*> tiles;
    // Only the row's widgets that are game cards are returned, in their order; the stretch has no
    // widget and is skipped.
    auto* row = static_cast<QHBoxLayout*>(recentHolder_->layout());
    for (int i = 0; i < row->count(); ++i)
        if (auto* card = qobject_cast<GameCard*>(row->itemAt(i)->widget()))
            tiles << card;
    return tiles;
}

void HomeScreen::buildDailyCard(const GameModulePtr& module)
{
    const l10n::AppLocalizations& t = uiTexts();
    // Everything the card shows; a refresh that would show the same keeps the card. The module itself counts
    // (kept, so its address is not reused), as a new registry may give the same game another icon.
    const QString key = daily_ && module
        ? QStringList { daily_->dateKey, resolveText(module->metadata().titleKey), uiText(t.homeDailyChallenge()),
              uiText(t.homeDailyPlay()), isDark() ? QStringLiteral("dark") : QStringLiteral("light") }
              .join(QChar(0))
        : QString();
    // Unchanged date, texts, theme and module mean the card is already right and is kept.
    if (dailyCard_ && module == dailyCardModule_ && key == dailyCardKey_)
        return;
    dailyCardKey_ = key;
    dailyCardModule_ = module;
    // The old card is deleted later, outside this call.
    if (dailyCard_) {
        dailyCard_->deleteLater();
        dailyCard_ = nullptr;
    }
    // The holder shows only when there is a daily game that the registry knows.
    dailyHolder_->setVisible(daily_ && module);
    if (!daily_ || !module)
        return;
    auto* iconBox = new IconBox;
    iconBox->setFixedSize(56, 56);
    // The module may build no icon, leaving the box empty; a built one sits 6 pixels in, 44 pixels
    // square.
    if (QWidget* icon = module->buildIcon(iconBox))
        icon->setGeometry(6, 6, 44, 44);
    QLabel* line = plainLabel(QStringLiteral("⚡ ") + uiText(t.homeDailyChallenge()) + QStringLiteral(" • ") + daily_->dateKey);
    line->setObjectName(QStringLiteral("dailyLine"));
    line->setFont(cartoonFont(13, QFont::Black));
    setLabelColor(line, QColor::fromRgba(0xFFF97316));
    QLabel* title = plainLabel(resolveText(module->metadata().titleKey));
    title->setObjectName(QStringLiteral("dailyTitle"));
    title->setFont(cartoonFont(16, QFont::Black));
    setLabelColor(title, isDark() ? QColor(Qt::white) : QColor::fromRgba(0xFF0F172A));
    CartoonPillButton::Options orange;
    orange.color = QColor::fromRgba(0xFFF97316);
    orange.foregroundColor = Qt::white;
    orange.compact = true;
    // The daily card goes into the row, which moves the play pill under the texts when the width
    // is narrow.
    auto* content = new DailyCardRow(iconBox, line, title, new CartoonPillButton(uiText(t.homeDailyPlay()), [this] { playDaily(); }, orange));
    SurfaceStyle style;
    style.color = QColor::fromRgba(isDark() ? 0xFF1E293B : 0xFFFEF9C3);
    style.radius = 20;
    style.borderWidth = 2.2;
    style.depth = 4;
    style.padding = QMarginsF(14, 12, 14, 12);
    // The dark flag is passed on as well as the style, so the card follows the theme refresh
    // rebuilt it for.
    dailyCard_ = new CartoonSurface(content, style, isDark());
    dailyHolder_->layout()->addWidget(dailyCard_);
}

void HomeScreen::playDaily()
{
    // Without a daily game taps do nothing.
    if (!daily_)
        return;
    // The date key and seed travel with the route, so the daily run is the one chosen for that
    // date.
    container().router().push(gameLocation(daily_->gameId.toStdString(), daily_->dateKey.toStdString(), daily_->seed));
}

// An absent registry gives an empty candidate list.
void HomeScreen::launchRandom() { launchRandomGame(container(), registry_ ? registry_->all() : std::vector<GameModulePtr> {}); }

void HomeScreen::launchRandomByCategories(const std::set<GameCategory>& categories)
{
    // Candidates are the games of the given categories, or every game when none matches.
    launchRandomGame(container(), gamesOfCategories(registry_ ? registry_->all() : std::vector<GameModulePtr> {}, categories));
}

// The shared page reports the registered game count, 0 without a registry.
SharePayload HomeScreen::sharePayload() const { return appPageSharePayload(registry_ ? registry_->count() : 0); }

std::vector<HeroBannerSlide> HomeScreen::slides()
{
    const l10n::AppLocalizations& t = uiTexts();
    const auto text = [](std::string_view s) { return uiText(s); };
    // Each branch button gets its own closure that navigates to that branch when tapped.
    const auto go = [this](Branch branch) { return [this, branch] { container().router().go(branchLocation(branch)); }; };
    const auto random = [this] { launchRandom(); };
    const int count = registry_ ? registry_->count() : 0;
    // Always five slides, in a fixed order; the second is filled field by field below.
    std::vector<HeroBannerSlide> slides(5);

    // The first badge shows the registered game count, and the first slide alone asks for the
    // logo.
    slides[0] = { QStringLiteral("🎮 %1 • ⭐ 30 LVL").arg(count), 0xFFFACC15, text(t.homeHeroTitle()), text(t.homeHeroSubtitle()),
        text(t.navAllGames()), QStringLiteral("round/play_arrow"), go(Branch::catalog), QStringLiteral("🎲"), random,
        { 0xFF4F46E5, 0xFF7C3AED, 0xFFEC4899 }, QStringLiteral("round/sports_esports"), true };

    HeroBannerSlide& daily = slides[1];
    // The badge adds the date key only when there is a daily game.
    daily.badge = QStringLiteral("🔥 ") + text(t.homeDailyChallenge()) + (daily_ ? QStringLiteral(" • ") + daily_->dateKey : QString());
    daily.badgeColor = 0xFFFACC15;
    daily.title = dailyModule_ ? resolveText(dailyModule_->metadata().titleKey) : text(t.homeDailyChallenge());
    daily.subtitle = dailyModule_ ? resolveText(dailyModule_->metadata().descriptionKey) : text(t.homeDailyPlay());
    daily.primaryLabel = text(t.homeDailyPlay());
    daily.primaryIcon = QStringLiteral("round/bolt");
    // Without a daily game the main button launches a random game instead, and the texts fall back
    // to the daily challenge strings.
    daily.onPrimary = dailyModule_ ? std::function<void()>([this] { playDaily(); }) : std::function<void()>(random);
    daily.secondaryLabel = QStringLiteral("🎲");
    daily.onSecondary = random;
    daily.gradient = { 0xFFFF6B35, 0xFFF43F5E, 0xFFD946EF };
    daily.decorIcon = QStringLiteral("round/local_fire_department");

    const QString puzzle = text(t.categoryPuzzle()), board = text(t.categoryBoard());
    // The puzzle and board slide's dice button picks a random game from those two categories.
    slides[2] = { QStringLiteral("🧩 %1 • ♟️ %2").arg(puzzle, board), 0xFFFEF08A, puzzle + QStringLiteral(" · ") + board,
        QStringList { text(t.game2048Title()), text(t.gameWaterSortTitle()), text(t.gameBlockPuzzleTitle()) }.join(QStringLiteral(" · ")),
        text(t.navAllGames()), QStringLiteral("round/extension"), go(Branch::catalog), QStringLiteral("🎲"),
        [this] { launchRandomByCategories({ GameCategory::puzzle, GameCategory::board }); }, { 0xFF059669, 0xFF0D9488, 0xFF06B6D4 },
        QStringLiteral("round/extension"), false };

    const QString arcade = text(t.categoryArcade()), sports = text(t.categorySports());
    // Here the main button starts a random arcade, sports or casual game, while the dice picks
    // from every game.
    slides[3] = { QStringLiteral("🕹️ %1 • ⚽ %2").arg(arcade, sports), 0xFFFACC15, arcade + QStringLiteral(" · ") + sports,
        QStringList { text(t.gameFruitMergeTitle()), text(t.gameBubbleShooterTitle()), text(t.homeFeatured()) }.join(QStringLiteral(" · ")),
        text(t.homeFeatured()), QStringLiteral("round/flash_on"),
        [this] { launchRandomByCategories({ GameCategory::arcade, GameCategory::sports, GameCategory::casual }); }, QStringLiteral("🎲"),
        random, { 0xFF2563EB, 0xFF0284C7, 0xFF38BDF8 }, QStringLiteral("round/bolt"), false };

    // The last slide's buttons go to the achievements and favourites branches instead of starting
    // a game.
    slides[4] = { QStringLiteral("🏆 %1 • ❤️ %2").arg(text(t.achievementsTitle()), text(t.navFavorites())), 0xFFFDE047,
        text(t.achievementsTitle()), text(t.settingsAbout()), text(t.navAchievements()), QStringLiteral("round/emoji_events"),
        go(Branch::achievements), QStringLiteral("❤️"), go(Branch::favorites), { 0xFF7C3AED, 0xFFDB2777, 0xFFF59E0B },
        QStringLiteral("round/emoji_events"), false };
    // setSlides compares these with the pages shown, so unchanged slides keep their pages and only
    // get these new callbacks.
    return slides;
}

} // namespace tavlorin
