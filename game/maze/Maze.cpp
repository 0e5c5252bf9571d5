#include "game/maze/Maze.h"

Maze::Maze()
    : vorl::Overlay(kDepth, vorl::Rect()), vorl::MouseListener(1), vorl::GameListener(1792), vorl::KeyListener(1)
{
}

Maze::~Maze() { Maze::release(); }

void Maze::init() { vorl::Overlay::init(); }

void Maze::release()
{
    if (vorl::Overlay::isInitialised()) vorl::Overlay::release();
}

bool Maze::handleEvent(vorl::EventSender*, vorl::Event*) { return false; }

void Maze::load(bool) {}

void Maze::save() {}
