#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string capture(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

void apply_sgr(Style& s, const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0)
            s = Style{};
        else if (v == 1)
            s.bold = true;
        else if (v == 4)
            s.underline = true;
        else if (v == 5)
            s.blink = true;
        else if (v == 7)
            s.reverse = true;
        else if (v == 22)
            s.bold = false;
        else if (v == 24)
            s.underline = false;
        else if (v == 25)
            s.blink = false;
        else if (v == 27)
            s.reverse = false;
        else if (v >= 30 && v <= 37)
            s.fg = v - 30;
        else if (v >= 90 && v <= 97)
            s.fg = v - 90 + 8;
        else if (v == 39)
            s.fg = -1;
        else if (v >= 40 && v <= 47)
            s.bg = v - 40;
        else if (v >= 100 && v <= 107)
            s.bg = v - 100 + 8;
        else if (v == 49)
            s.bg = -1;
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? s.fg : s.bg) = p[i + 2];
            i += 2;
        }
    }
}

// What the terminal shows for a character of its line-drawing set.
std::string line_drawing(char c) {
    switch (c) {
        case 'l':
            return "┌";
        case 'k':
            return "┐";
        case 'm':
            return "└";
        case 'j':
            return "┘";
        case 'q':
            return "─";
        case 'x':
            return "│";
        case 't':
            return "├";
        case 'u':
            return "┤";
        case 'w':
            return "┬";
        case 'v':
            return "┴";
        case 'n':
            return "┼";
        case 'a':
            return "▒";
        case '0':
            return "█";
        default:
            return std::string(1, c);
    }
}

}  // namespace

Pane parse_capture(const std::string& text) {
    Pane pane;
    std::vector<PaneCell> row;
    Style style;
    bool line_set = false;  // between SO and SI: the line-drawing set
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x0e || c == 0x0f) {
            line_set = c == 0x0e;
            ++i;
            continue;
        }
        if (c == '\n') {
            pane.push_back(std::move(row));
            row.clear();
            ++i;
            continue;
        }
        if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            std::vector<int> params;
            int v = 0;
            bool any = false;
            while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) {
                if (text[j] == ';') {
                    params.push_back(any ? v : 0);
                    v = 0;
                    any = false;
                } else {
                    v = v * 10 + (text[j] - '0');
                    any = true;
                }
                ++j;
            }
            params.push_back(any ? v : 0);
            if (j < text.size() && text[j] == 'm') apply_sgr(style, params);
            i = j + 1;
            continue;
        }
        if (c == 0x1b) {  // other escapes (charset shifts): skip two bytes
            i += 2;
            continue;
        }
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        std::string ch = text.substr(i, len);
        row.push_back({line_set && len == 1 ? line_drawing(ch[0]) : ch, style});
        i += len;
    }
    if (!row.empty()) pane.push_back(std::move(row));
    return pane;
}

bool tmux_available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, const std::string& dir, int width, int height)
    : socket_("lw-e2e-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    run("-f /dev/null new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) +
        " -c " + quote(dir) + " " + quote(command));
    run("set-option -t t remain-on-exit on");
    run("set-option -t t status off");
    run("set-option -s escape-time 0");
    resize(width, height);
}

TmuxSession::~TmuxSession() { run("kill-server"); }

std::string TmuxSession::run(const std::string& args) {
    return capture("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::send_keys(const std::string& keys) { run("send-keys -t t " + keys); }

std::string TmuxSession::text() { return run("capture-pane -p -t t"); }

Pane TmuxSession::cells() { return parse_capture(run("capture-pane -p -e -N -t t")); }

std::string TmuxSession::format(const std::string& fmt) {
    std::string s = run("display-message -p -t t " + quote(fmt));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

void TmuxSession::resize(int width, int height) {
    run("resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
}

bool TmuxSession::wait_for(const std::string& what) {
    for (int i = 0; i < 200; ++i) {
        if (text().find(what) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TmuxSession::wait_for_gone(const std::string& what) {
    for (int i = 0; i < 200; ++i) {
        if (text().find(what) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int TmuxSession::child_pid() {
    std::string pid = format("#{pane_pid}");
    std::string children = capture("cat /proc/" + pid + "/task/" + pid + "/children 2>/dev/null");
    return std::atoi(children.c_str());
}

}  // namespace e2e
