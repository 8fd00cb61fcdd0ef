// The web-view helper: one window with one WebKitGTK view, driven by lines on standard input and
// answering on standard output (the format is engine/services/WebViewProtocol.h). Pages post to the game
// through the one script message handler "mossgrove". Only http, https and the files under --web-root
// are loaded or followed; every other navigation is refused and said on standard error. Escape and the
// window's close button ask the game to close the view; the game answers with "hide" or "quit".
//
//   mossgrove-webview --web-root DIR
//   mossgrove-webview --web-root DIR --snapshot URL OUT.png [--size WxH]   (a picture of a page, then end)
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/net/AddressPolicy.h"
#include "engine/services/WebViewProtocol.h"

namespace {

using eng::services::LineSplitter;
using eng::services::WebViewProtocol;

// The state all callbacks share, handed to them as their data pointer. It lives in main, which
// does not return once the main loop has run, so the pointer stays valid for every callback. A
// non-empty snapshotOut turns the load callbacks from answering the game to taking a picture.
struct Helper {
  std::string webRoot;
  GtkWidget* window = nullptr;
  // Held by the window once it is added there, so it lives only as long as the window does.
  WebKitWebView* view = nullptr;
  // Keeps its content between calls of OnInput, as one read may end in the middle of a line.
  LineSplitter lines;
  // Set by OnLoadFailed and cleared when the next load starts. WebKit reports a load as finished
  // even after it failed, and this keeps OnLoadChanged from calling that one loaded.
  bool failed = false;
  // Snapshot mode.
  std::string snapshotOut;
  int exitCode = 0;
};

void Say(const char* word, const std::string& text = {}) {
  const std::string line = WebViewProtocol::Encode(word, text);
  std::fwrite(line.data(), 1, line.size(), stdout);
  // Output to a pipe is held back until the buffer fills, so without the flush the game would wait
  // for its answer.
  std::fflush(stdout);
}

// Returns the reason an address is refused, or an empty string when it may be loaded. The load
// command, the snapshot address and each navigation in the view go through here.
std::string Refusal(const Helper& h, const char* uri) {
  if (!uri) return "no address";
  // about:blank is the empty page WebKit starts on.
  if (std::strcmp(uri, "about:blank") == 0) return {};
  return eng::net::CheckAddress(uri, h.webRoot);
}

// Ends the main loop whether or not the picture was written; main then passes exitCode on to End.
void OnSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
  auto* h = static_cast<Helper*>(data);
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!surface) {
    std::fprintf(stderr, "snapshot failed: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    h->exitCode = 1;
  } else {
    if (cairo_surface_write_to_png(surface, h->snapshotOut.c_str()) != CAIRO_STATUS_SUCCESS) h->exitCode = 1;
    cairo_surface_destroy(surface);
  }
  gtk_main_quit();
}

gboolean TakeSnapshot(gpointer data) {
  auto* h = static_cast<Helper*>(data);
  webkit_web_view_get_snapshot(h->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               OnSnapshot, h);
  // One picture is enough, so the timer does not run again.
  return G_SOURCE_REMOVE;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* h = static_cast<Helper*>(data);
  if (event == WEBKIT_LOAD_STARTED) h->failed = false;
  if (event != WEBKIT_LOAD_FINISHED || h->failed) return;
  if (!h->snapshotOut.empty()) {
    // Fonts and layout settle a moment after the load.
    g_timeout_add(400, TakeSnapshot, h);
    return;
  }
  Say("loaded");
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* h = static_cast<Helper*>(data);
  // Must be set before the finished event that follows, see OnLoadChanged.
  h->failed = true;
  const std::string text =
      std::string(error ? error->message : "unknown error") + " (" + (uri ? uri : "") + ")";
  if (!h->snapshotOut.empty()) {
    std::fprintf(stderr, "load failed: %s\n", text.c_str());
    h->exitCode = 1;
    gtk_main_quit();
    return TRUE;
  }
  Say("failed", text);
  // TRUE marks the failure as handled, so WebKit does not put its own error page in the view.
  return TRUE;
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
  auto* h = static_cast<Helper*>(data);
  // A response decision is not a navigation decision, so it has to leave before the cast below.
  // FALSE hands it to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  const std::string refusal = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                  ? std::string("new windows are not opened")
                                  : Refusal(*h, uri);
  if (!refusal.empty()) {
    // A navigation refused here is only written to standard error; a refused load command is
    // answered with "failed" by Command.
    std::fprintf(stderr, "refused %s: %s\n", uri ? uri : "", refusal.c_str());
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  // The value belongs to the result and is not released here, unlike the one in OnScriptDone.
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    std::fprintf(stderr, "a page message that is not text is ignored\n");
    return;
  }
  gchar* text = jsc_value_to_string(value);
  std::string message(text ? text : "");
  g_free(text);
  // The game caps messages too; this keeps a line within the protocol's limit.
  if (message.size() > WebViewProtocol::kMaxLine / 4) {
    std::fprintf(stderr, "a page message of %zu bytes is too long and ignored\n", message.size());
    return;
  }
  Say("message", message);
}

// Answers an "eval" command. A script that throws gives no value, and its error text is sent as
// the result after "error: ". A script without a value answers "undefined".
void OnScriptDone(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!value) {
    Say("result", std::string("error: ") + (error ? error->message : "unknown"));
    if (error) g_error_free(error);
    return;
  }
  gchar* text = jsc_value_to_string(value);
  std::string out(text ? text : "");
  g_free(text);
  // The finish call hands over a reference, which is given back here.
  g_object_unref(value);
  // A long result is cut and still sent, as the game is owed an answer; a page message that is too
  // long is dropped.
  if (out.size() > WebViewProtocol::kMaxLine / 4) out.resize(WebViewProtocol::kMaxLine / 4);
  Say("result", out);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
  Say("close");
  // Returning FALSE would let GTK destroy the window, and Helper's window and view pointers would
  // then point at nothing.
  return TRUE;  // the game decides; it answers with hide or quit
}

// The window's handler runs before the key is passed to the focused view, so the page does not see
// Escape. Other keys go on to it.
gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
  if (event->keyval == GDK_KEY_Escape) {
    Say("close");
    return TRUE;
  }
  return FALSE;
}

void Command(Helper& h, const eng::services::WebViewLine& line) {
  if (line.word == "load") {
    // OnDecidePolicy would refuse the address too, but checking here lets the game hear the
    // reason.
    const std::string refusal = Refusal(h, line.text.c_str());
    if (!refusal.empty()) {
      Say("failed", "refused " + line.text + ": " + refusal);
      return;
    }
    webkit_web_view_load_uri(h.view, line.text.c_str());
  } else if (line.word == "show") {
    gtk_widget_show_all(h.window);
    gtk_window_present(GTK_WINDOW(h.window));
  } else if (line.word == "hide") {
    gtk_widget_hide(h.window);
  } else if (line.word == "place") {
    int x = 0, y = 0, w = 0, hgt = 0;
    // All four numbers are needed, and both sides must be 1 to 16384. "100 50 540 960" moves the
    // window to 100, 50 and makes it 540 x 960; "100 50 0 960" changes nothing. The position has
    // no limits, since it may be negative on a desktop with several screens.
    if (std::sscanf(line.text.c_str(), "%d %d %d %d", &x, &y, &w, &hgt) == 4 && w > 0 && hgt > 0 &&
        w <= 16384 && hgt <= 16384) {
      gtk_window_move(GTK_WINDOW(h.window), x, y);
      gtk_window_resize(GTK_WINDOW(h.window), w, hgt);
    }
  } else if (line.word == "eval") {
    // -1 means the text ends at its null byte. With no world named, the script runs in the page's
    // own world and sees the page's globals.
    webkit_web_view_evaluate_javascript(h.view, line.text.c_str(), -1, nullptr, nullptr, nullptr,
                                        OnScriptDone, nullptr);
  } else if (line.word == "quit") {
    gtk_main_quit();
  } else {
    std::fprintf(stderr, "unknown command \"%s\" ignored\n", line.word.c_str());
  }
}

// Runs when standard input has data or is closed. One read may bring several lines or a part of
// one, so the loop runs every complete line and the rest waits in lines.
gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer data) {
  auto* h = static_cast<Helper*>(data);
  char buffer[4096];
  gsize n = 0;
  const GIOStatus status = g_io_channel_read_chars(channel, buffer, sizeof buffer, &n, nullptr);
  if (n > 0) h->lines.Append(std::string_view(buffer, n));
  while (auto line = h->lines.Next()) {
    if (auto parsed = WebViewProtocol::Decode(*line)) {
      Command(*h, *parsed);
    } else {
      std::fprintf(stderr, "a line that is not understood is ignored\n");
    }
  }
  // Checked after the loop, so commands that came with the last read still run.
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR || (condition & (G_IO_HUP | G_IO_ERR))) {
    // The game is gone.
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

// GTK and WebKit keep what they made until the process ends; the helper ends without running the exit
// handlers, so nothing reads their memory as lost.
[[noreturn]] void End(int code) {
  // _exit does not write out stdio's buffers, so this has to happen first.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  Helper h;
  std::string snapshotUrl;
  // The window starts at 540 x 960 unless --size is given.
  int width = 1080 / 2;
  int height = 1920 / 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option whose value is missing fails its argc test and falls through to the usage text.
    if (a == "--web-root" && i + 1 < argc) {
      h.webRoot = argv[++i];
    } else if (a == "--snapshot" && i + 2 < argc) {
      snapshotUrl = argv[++i];
      h.snapshotOut = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      // Both numbers are needed: "800x600" is taken, "800" matches only one and ends with status
      // 2.
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return 2;
    } else {
      std::fprintf(stderr, "usage: %s --web-root DIR [--snapshot URL OUT.png [--size WxH]]\n", argv[0]);
      return 2;
    }
  }
  // Unlike gtk_init, this returns when there is no display, so the reason can be said.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display for the web view\n");
    return 1;
  }
  h.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(h.window), "Mossgrove");
  gtk_window_set_default_size(GTK_WINDOW(h.window), width, height);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The part after "::" must equal kHandlerName, or the messages do not reach OnScriptMessage.
  // Connected before the handler is registered, so no message can come before there is a listener.
  g_signal_connect(content, "script-message-received::mossgrove", G_CALLBACK(OnScriptMessage), &h);
  webkit_user_content_manager_register_script_message_handler(content, WebViewProtocol::kHandlerName);
  h.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  WebKitSettings* settings = webkit_web_view_get_settings(h.view);
  // Pages from the web root are file pages; with this and the next setting off, their scripts
  // cannot read other files or other origins.
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  gtk_container_add(GTK_CONTAINER(h.window), GTK_WIDGET(h.view));
  g_signal_connect(h.view, "load-changed", G_CALLBACK(OnLoadChanged), &h);
  g_signal_connect(h.view, "load-failed", G_CALLBACK(OnLoadFailed), &h);
  g_signal_connect(h.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &h);
  g_signal_connect(h.window, "delete-event", G_CALLBACK(OnDelete), &h);
  g_signal_connect(h.window, "key-press-event", G_CALLBACK(OnKey), &h);

  if (!snapshotUrl.empty()) {
    const std::string refusal = Refusal(h, snapshotUrl.c_str());
    if (!refusal.empty()) {
      std::fprintf(stderr, "refused %s: %s\n", snapshotUrl.c_str(), refusal.c_str());
      return 1;
    }
    // The window has to be on screen, as the picture is taken of the visible part of the view.
    // Standard input is not read in this mode: OnSnapshot or OnLoadFailed ends the loop.
    gtk_widget_show_all(h.window);
    webkit_web_view_load_uri(h.view, snapshotUrl.c_str());
    gtk_main();
    End(h.exitCode);
  }

  GIOChannel* input = g_io_channel_unix_new(0);
  // No encoding means raw bytes, so GLib does not reject input that is not valid UTF-8. It must
  // come before the next call, as only a channel without an encoding may be unbuffered.
  g_io_channel_set_encoding(input, nullptr, nullptr);
  // A buffered read would wait for the full 4096 bytes while the pipe is open, and a short command
  // would be stuck.
  g_io_channel_set_buffered(input, FALSE);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &h);
  // Sent once the handlers and the input watch are in place. The window stays hidden until "show".
  Say("ready");
  gtk_main();
  g_io_channel_unref(input);
  End(0);
}
