/*
 * Opens an SDL window or memory surface and draws one world into it. The constructor sizes the
 * world's Screen, starts SDL, creates the renderer and then the drawing helpers on top of it. A
 * failure on the way leaves the renderer null, which isOpen() reports and which makes Draw() and
 * PointerEvents() do nothing. While running, PumpEvents() feeds SDL events to the input
 * translator, PointerEvents() runs its pointer step and Draw() paints the scene and then the UI.
 * Input and drawing share one mapping between reference units and output pixels, refitted when the
 * window changes size.
 */
#include "engine/render/sdl/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/sdl/detail/FontCache.h"
#include "engine/render/sdl/detail/FontLocator.h"
#include "engine/render/sdl/detail/InputTranslator.h"
#include "engine/render/sdl/detail/Painter.h"
#include "engine/render/sdl/detail/ScreenMapping.h"
#include "engine/render/sdl/detail/Screenshot.h"
#include "engine/render/sdl/detail/SpriteTextures.h"
#include "engine/render/sdl/detail/UiDrawer.h"
#include "engine/render/sdl/detail/WorldDrawer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
constexpr Rgba8 kLetterbox{0, 0, 0, 255};
constexpr Rgba8 kBackground{28, 32, 40, 255};
}  // namespace

// Holds all SDL state, so Display.h needs no SDL headers. The flags and pointers record how far
// opening got, and the destructor releases just that much.
struct Display::Impl {
    World* world = nullptr;
    bool video = false;
    bool image = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Painter> painter;
    std::unique_ptr<sdl::FontCache> fonts;
    std::unique_ptr<sdl::SpriteTextures> sprites;
    std::unique_ptr<sdl::UiDrawer> ui;
    std::unique_ptr<sdl::WorldDrawer> scene;
    sdl::InputTranslator input;
    sdl::ScreenMapping mapping;
    Vector2 reference;

    // Textures belong to the renderer, so they go first; the renderer goes before its target.
    ~Impl() {
        // The drawers are built on the painter, fonts and sprites, so they are destroyed before
        // them.
        ui.reset();
        scene.reset();
        sprites.reset();
        fonts.reset();
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (image) IMG_Quit();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Needs a renderer. It measures output pixels, not window units, because the two differ on
    // high-DPI screens.
    void UpdateMapping() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        mapping = sdl::ScreenMapping::Fit(reference, w, h);
    }

    // Scale from SDL's window coordinates, used by mouse events, to output pixels. A 1280 wide
    // window with a 2560 pixel output gives 2. Offscreen there is no window and the scale is 1; a
    // zero window size also gives 1, avoiding a division by zero.
    Vector2 WindowToPixel() const {
        if (!window) return {1, 1};
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {ww > 0 ? float(pw) / ww : 1.0f, wh > 0 ? float(ph) / wh : 1.0f};
    }
};

Display::Display(DisplayOptions options) : mOptions(std::move(options)), mImpl(std::make_unique<Impl>()) {
    Impl& d = *mImpl;
    // The current world is captured once here and used for all later input and drawing.
    d.world = &World::Current();
    d.reference = {std::max(1.0f, mOptions.referenceResolution.x),
                   std::max(1.0f, mOptions.referenceResolution.y)};
    // The game lays its UI out at the reference resolution whatever the window's size.
    Screen& screen = d.world->Get<Screen>();
    // Set before SDL starts, so the UI layout has its size even when opening fails below.
    // Fractions are rounded, since Screen holds whole units.
    screen.width = static_cast<int>(std::lround(d.reference.x));
    screen.height = static_cast<int>(std::lround(d.reference.y));

    // Offscreen needs no display: SDL's dummy driver still gives events and software drawing.
    if (mOptions.offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("Display: no video: {0}", SDL_GetError());
        return;
    }
    // Set only after SDL started, so the destructor quits the subsystems only if they were
    // initialised here.
    d.video = true;
    // IMG_Init returns the formats it could load, so the PNG bit has to be tested. Failure is not
    // fatal to opening; it only means IMG_Quit is skipped later.
    d.image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    const int w = std::max(1, mOptions.windowWidth), h = std::max(1, mOptions.windowHeight);
    if (mOptions.offscreen) {
        // The software renderer draws straight into this surface, which therefore has to outlive
        // it.
        d.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d.surface) d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    } else {
        d.window = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                    h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (d.window) {
            if (!mOptions.softwareRenderer)
                d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
            // Reached when software drawing was asked for and also when the accelerated renderer
            // could not be created.
            if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    // A window or surface that did open stays in Impl and is released with it.
    if (!d.renderer) {
        Log::Warning("Display: cannot open a {0}: {1}", mOptions.offscreen ? "surface" : "window",
                     SDL_GetError());
        return;
    }
    // Lets fills with partial alpha mix with what is already drawn instead of replacing it.
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    // Typed characters then arrive as SDL_TEXTINPUT events beside the key events.
    if (d.window) SDL_StartTextInput();
    const std::string font = mOptions.fontFile.empty() ? sdl::LocateCjkFont() : mOptions.fontFile;
    // Creation order matters: the drawers at the end take the painter, fonts and sprites made
    // before them.
    d.painter = std::make_unique<sdl::Painter>(d.renderer);
    d.fonts = std::make_unique<sdl::FontCache>(d.renderer, font);
    d.sprites = std::make_unique<sdl::SpriteTextures>(d.renderer);
    d.ui = std::make_unique<sdl::UiDrawer>(*d.painter, *d.fonts, *d.sprites);
    d.scene = std::make_unique<sdl::WorldDrawer>(*d.painter);
    d.UpdateMapping();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d.renderer, &info);
    Log::Info("Display: {0} {1}x{2} over a {3}x{4} screen, renderer {5}, font {6}",
              mOptions.offscreen ? "offscreen" : "window", w, h, screen.width, screen.height,
              info.name ? info.name : "?", font.empty() ? "none" : font);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Display::~Display() = default;

bool Display::isOpen() const {
    return mImpl->renderer != nullptr;
}

// Drains the whole queue even after a close request, so later events are not left for the next
// call. Without video there is nothing to poll and the run continues.
bool Display::PumpEvents() {
    Impl& d = *mImpl;
    if (!d.video) return true;
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The mapping is refitted before the event loop goes on, so pointer events queued after a
        // resize use the new size.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && d.renderer)
            d.UpdateMapping();
        // With video but no renderer, events are still taken off the queue and discarded.
        if (!d.renderer) continue;
        if (!d.input.Handle(*d.world, event, d.mapping, d.WindowToPixel())) keepRunning = false;
    }
    return keepRunning;
}

void Display::PointerEvents() {
    if (mImpl->renderer) mImpl->input.PointerStep(*mImpl->world);
}

void Display::Draw() {
    Impl& d = *mImpl;
    if (!d.renderer) return;
    // The whole output gets the letterbox colour first; the background then covers just the
    // picture area, leaving the bars.
    d.painter->Clear(kLetterbox);
    const Vector2 lo = d.mapping.ToPixel({0, 0}), hi = d.mapping.ToPixel(d.reference);
    // The corners run round the rectangle in order, as a fan needs.
    const Vector2 area[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    d.painter->FillFan(area, kBackground);
    // Windows opened after this frame's pointer step have not been laid out yet; draw them settled.
    d.world->Get<EventSystem>().RefreshLayout();
    d.scene->Draw(*d.world, d.mapping);
    d.ui->Draw(*d.world, d.mapping);
    // A window shows its frame by presenting. Offscreen, the flush carries out SDL's batched draw
    // commands so the surface holds the finished picture.
    if (d.window)
        SDL_RenderPresent(d.renderer);
    else
        SDL_RenderFlush(d.renderer);
}

bool Display::SavePng(const std::filesystem::path& file) const {
    return sdl::WritePng(mImpl->renderer, file);
}

Rgba8 Display::ReadPixel(Vector2 screenPoint) const {
    Vector2 px = mImpl->mapping.ToPixel(screenPoint);
    // Rounding down keeps points just outside the picture outside: -0.5 becomes pixel -1, where a
    // plain cast would give 0.
    return sdl::ReadPixel(mImpl->renderer, static_cast<int>(std::floor(px.x)),
                          static_cast<int>(std::floor(px.y)));
}

// Stays 0 when the display did not open.
int Display::pixelWidth() const {
    int w = 0, h = 0;
    if (mImpl->renderer) SDL_GetRendererOutputSize(mImpl->renderer, &w, &h);
    return w;
}

int Display::pixelHeight() const {
    int w = 0, h = 0;
    if (mImpl->renderer) SDL_GetRendererOutputSize(mImpl->renderer, &w, &h);
    return h;
}

}  // namespace engine
