// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the q5 command into VS Code: `q5 dap` for the debugger, `q5 lsp` for the language,
// both found on PATH as a terminal finds them.
const vscode = require('vscode');

let client;

function activate(context) {
    context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('q5', {
        createDebugAdapterDescriptor: () => new vscode.DebugAdapterExecutable('q5', ['dap']),
    }));
    let languageclient;
    try {
        languageclient = require('vscode-languageclient/node');
    } catch (error) {
        // Installed without its dependency: highlighting and the debugger still work.
        return;
    }
    client = new languageclient.LanguageClient('q5', 'Q5', { command: 'q5', args: ['lsp'] },
                                               { documentSelector: [{ language: 'q5' }] });
    client.start();
}

function deactivate() {
    return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
