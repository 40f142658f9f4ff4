// Engine, view and view controller of the embedding.
#include "engine/view_controller.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSysInfo>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <elf.h>
#endif

namespace engine {

class Engine::Messenger final : public BinaryMessenger {
public:
    void setHandler(const QString& channel, MessageHandler handler) override
    {
        if (handler)
            handlers_[channel] = std::move(handler);
        else
            handlers_.erase(channel);
    }

    void send(const QString& channel, const QString& method, const QVariant& arguments,
        MessageReply reply) override
    {
        auto it = handlers_.find(channel);
        if (it == handlers_.end()) {
            if (reply)
                reply({}, QString::fromLatin1(kMissingPluginError));
            return;
        }
        // A copy, so a handler may replace itself while it runs.
        MessageHandler handler = it->second;
        handler(method, arguments, reply ? std::move(reply) : MessageReply([](const QVariant&, const QString&) {}));
    }

private:
    std::map<QString, MessageHandler> handlers_;
};

class Engine::Registrar final : public PluginRegistrar {
public:
    Registrar(Engine* engine, QString name)
        : engine_(engine)
        , name_(std::move(name))
    {
    }
    QString pluginName() const override { return name_; }
    BinaryMessenger* messenger() override { return engine_->messenger(); }
    QWidget* view() override { return engine_->view_; }
    QString assetsDirectory() const override { return resolveProjectPath(engine_->project_.assetsPath); }

private:
    Engine* engine_;
    QString name_;
};

QString resolveProjectPath(const QString& relativePath)
{
    QString normalised = relativePath;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(normalised).isAbsolute())
        return normalised;
    return QDir(QCoreApplication::applicationDirPath()).filePath(normalised);
}

namespace {

#if defined(Q_OS_LINUX)
    // The file the system's loader opens for a library path without its prefix and suffix, as QLibrary does.
    QString applicationLibraryFile(const QString& libraryPath)
    {
        const QFileInfo library(libraryPath);
        return library.path() + QLatin1String("/lib") + library.fileName() + QLatin1String(".so");
    }

    template <class Header, class ProgramHeader>
    std::optional<QString> segmentsPastTheEnd(QFile& file)
    {
        const quint64 size = quint64(file.size());
        const auto cutShort = [size](quint64 needed) -> std::optional<QString> {
            return QStringLiteral("the file is cut short: it holds %1 bytes, its ELF headers need %2").arg(size).arg(needed);
        };
        Header header {};
        if (size < sizeof header)
            return cutShort(sizeof header);
        if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header))
            return std::nullopt;
        // A table of another entry size is no library this loader maps; it refuses it by itself.
        if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
            return std::nullopt;
        const quint64 tableEnd = quint64(header.e_phoff) + quint64(header.e_phnum) * sizeof(ProgramHeader);
        if (tableEnd > size)
            return cutShort(tableEnd);
        quint64 needed = 0;
        for (int index = 0; index < header.e_phnum; ++index) {
            ProgramHeader segment {};
            if (!file.seek(qint64(header.e_phoff + index * sizeof segment))
                || file.read(reinterpret_cast<char*>(&segment), sizeof segment) != qint64(sizeof segment))
                return std::nullopt;
            // An offset near the top of the range wraps: such a segment lies past any file.
            const quint64 end = quint64(segment.p_offset) + quint64(segment.p_filesz);
            needed = std::max(needed, end < quint64(segment.p_offset) ? ~quint64(0) : end);
        }
        if (needed > size)
            return cutShort(needed);
        return std::nullopt;
    }
#endif

} // namespace

std::optional<QString> libraryFileProblem(const QString& filePath)
{
#if defined(Q_OS_LINUX)
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    unsigned char ident[EI_NIDENT] = {};
    if (file.read(reinterpret_cast<char*>(ident), EI_NIDENT) != EI_NIDENT || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char nativeOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeOrder || !file.seek(0))
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return segmentsPastTheEnd<Elf64_Ehdr, Elf64_Phdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32)
        return segmentsPastTheEnd<Elf32_Ehdr, Elf32_Phdr>(file);
    return std::nullopt;
#else
    Q_UNUSED(filePath);
    return std::nullopt;
#endif
}

void preloadApplicationLibrary(const ProjectDescription& project)
{
#if defined(Q_OS_LINUX)
    // The same file and flags QLibrary opens: its later load only counts a reference. The handle is never
    // closed, as the engine never unloads the library. A library that fails here fails again in run(),
    // which reports it; a cut-short one is not opened at all, as the loader would map it and fault on the
    // pages past its end.
    const QByteArray path = QFile::encodeName(applicationLibraryFile(resolveProjectPath(project.applicationLibraryPath)));
    QThreadPool::globalInstance()->start([path] {
        if (!libraryFileProblem(QFile::decodeName(path)))
            dlopen(path.constData(), RTLD_LAZY);
    });
#else
    Q_UNUSED(project);
#endif
}

View::View(Engine* engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

quintptr View::nativeWindow() { return static_cast<quintptr>(winId()); }

void View::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.end();
    // Children paint after this widget; report the frame once the event loop has finished it.
    QTimer::singleShot(0, this, [this] { engine_->frameDrawn(); });
}

Engine::Engine(ProjectDescription project)
    : project_(std::move(project))
    , messenger_(std::make_unique<Messenger>())
{
}

Engine::~Engine()
{
    // The application's widgets live inside the view, which the controller deletes before the engine;
    // the library stays loaded until the process ends because Qt's meta-objects may still point into it.
}

bool Engine::run(View* view)
{
    view_ = view;
    const QString libraryPath = resolveProjectPath(project_.applicationLibraryPath);
#if defined(Q_OS_LINUX)
    if (const auto problem = libraryFileProblem(applicationLibraryFile(libraryPath))) {
        std::fprintf(stderr, "engine: cannot load the application library %s: %s\n", qPrintable(libraryPath), qPrintable(*problem));
        return false;
    }
#endif
    library_.setFileName(libraryPath);
    if (!library_.load()) {
        std::fprintf(stderr, "engine: cannot load the application library %s: %s\n",
            qPrintable(libraryPath), qPrintable(library_.errorString()));
        return false;
    }
    const QString symbol = project_.entrypoint.isEmpty() ? QString::fromLatin1(kAppEntrySymbol) : project_.entrypoint;
    auto entry = reinterpret_cast<AppEntryPoint>(library_.resolve(symbol.toLatin1().constData()));
    if (!entry) {
        std::fprintf(stderr, "engine: the application library has no entry point %s\n", qPrintable(symbol));
        return false;
    }
    AppContext context;
    context.arguments = project_.entrypointArguments;
    context.view = view;
    context.messenger = messenger_.get();
    context.addNextFrameCallback = [this](std::function<void()> callback) { addNextFrameCallback(std::move(callback)); };
    if (!entry(&context)) {
        std::fprintf(stderr, "engine: the application's entry point failed\n");
        return false;
    }
    return true;
}

BinaryMessenger* Engine::messenger() { return messenger_.get(); }

PluginRegistrar* Engine::registrarForPlugin(const QString& name)
{
    auto& slot = registrars_[name];
    if (!slot) {
        slot = std::make_unique<Registrar>(this, name);
        registrarOrder_.push_back(name);
    }
    return slot.get();
}

void Engine::reloadSystemFonts()
{
    // Qt picks up new system fonts when the font database is asked again; repaint with them.
    QFontDatabase::families();
    if (view_)
        view_->update();
}

void Engine::setNextFrameCallback(std::function<void()> callback)
{
    frameCallbacks_.clear();
    addNextFrameCallback(std::move(callback));
}

void Engine::addNextFrameCallback(std::function<void()> callback)
{
    if (callback)
        frameCallbacks_.push_back(std::move(callback));
}

void Engine::forceRedraw()
{
    if (!view_ || redrawQueued_)
        return;
    redrawQueued_ = true;
    QTimer::singleShot(0, view_, [this] {
        redrawQueued_ = false;
        if (view_->isVisible()) {
            view_->update();
            return;
        }
        // A hidden window gets no paint events: drawing one pixel of it offscreen tells that the frame is
        // ready (the window shows and paints it right away); a whole offscreen frame would double the
        // cost of the first one.
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        view_->render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
    });
}

void Engine::frameDrawn()
{
    auto callbacks = std::move(frameCallbacks_);
    frameCallbacks_.clear();
    for (auto& callback : callbacks)
        callback();
}

ViewController::ViewController(int width, int height, const ProjectDescription& project)
{
    auto engine = std::make_unique<Engine>(project);
    auto view = std::make_unique<View>(engine.get());
    view->resize(width, height);
    if (!engine->run(view.get()))
        return;
    engine_ = std::move(engine);
    view_ = std::move(view);
}

ViewController::~ViewController()
{
    view_.reset();
    engine_.reset();
}

std::optional<bool> ViewController::handleTopLevelWindowEvent(QEvent*)
{
    // The engine has no window-level events of its own to take.
    return std::nullopt;
}

} // namespace engine
