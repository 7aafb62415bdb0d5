// SPDX-License-Identifier: GPL-3.0-or-later
// Tokenises sources with a TextMate grammar in the engine editors use (vscode-textmate on
// the Oniguruma regular expressions). Reads {"grammar": PATH, "files": [{"name", "lines"}]}
// on stdin; writes [{"name", "lines": [[{"start", "end", "scopes"}]]}] on stdout, columns in
// UTF-16 code units, each line tokenised in the state the line before left.
'use strict';
const fs = require('fs');
const path = require('path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

async function main() {
    const request = JSON.parse(fs.readFileSync(0, 'utf8'));
    const wasm = fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
    await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
    const registry = new textmate.Registry({
        onigLib: Promise.resolve({
            createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
            createOnigString: (text) => new oniguruma.OnigString(text),
        }),
        loadGrammar: async () =>
            textmate.parseRawGrammar(fs.readFileSync(request.grammar, 'utf8'), request.grammar),
    });
    const grammar = await registry.loadGrammar('source.q5');
    const result = request.files.map((file) => {
        let state = textmate.INITIAL;
        const lines = file.lines.map((line) => {
            const tokens = grammar.tokenizeLine(line, state);
            state = tokens.ruleStack;
            return tokens.tokens.map((token) => ({start: token.startIndex, end: token.endIndex, scopes: token.scopes}));
        });
        return {name: file.name, lines};
    });
    process.stdout.write(JSON.stringify(result));
}

main().catch((error) => {
    process.stderr.write(String(error && error.stack ? error.stack : error) + '\n');
    process.exit(1);
});
