package com.tarmac.game;

import org.libsdl.app.SDLActivity;

// The game's activity. SDLActivity (from the SDL release the native SDL is built from)
// creates the GL ES surface, runs the native SDL_main on its own thread and turns the
// phone's input and lifecycle into SDL events:
//   touches              -> SDL_FINGERDOWN / SDL_FINGERMOTION / SDL_FINGERUP
//   the back key         -> SDL_KEYDOWN / SDL_KEYUP with SDLK_AC_BACK
//   window focus         -> SDL_WINDOWEVENT_FOCUS_LOST / _GAINED
//   onPause / onResume   -> SDL_APP_WILLENTERBACKGROUND ... SDL_APP_DIDENTERFOREGROUND
//   onLowMemory          -> SDL_APP_LOWMEMORY
// The engine's SDL input bridge and lifecycle mapping read exactly those.
public class TarmacActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        // Shared libraries in load order; "main" holds SDL_main and the whole game.
        return new String[] {"SDL2", "openal", "c++_shared", "main"};
    }

    @Override
    protected void onCreate(android.os.Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        PlatformBridge.attach(this);
    }
}
