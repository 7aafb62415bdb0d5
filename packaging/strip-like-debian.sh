#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# CPack's strip, as Debian's packaging helpers strip: the compiler's version notes go too.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
