#pragma once

int RunEngine();
